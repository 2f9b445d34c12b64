// Until the match flow joins the scene the manager carries nothing more.
#include "content/gameplay/match_flow.h"

void buildMatchFlow(platform::Scene&, platform::Object&) {}
