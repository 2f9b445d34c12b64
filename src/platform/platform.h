#pragma once

// Everything a behaviour of the game usually needs.
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/multicast.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/text_format.h"
#include "platform/widgets.h"
