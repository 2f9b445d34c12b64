// Writes the levels file from the city's layout: `cmake --build … --target
// levels` regenerates assets/levels.json in the source tree. The file is
// committed; the content tests hold it to what this writes.
#include <fstream>
#include <iostream>

#include "content/gameplay/city_paths.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_levels FILE.json\n";
        return 2;
    }
    const content::LevelSet levels = content::generateCityLevels();
    if (levels.career.empty()) return 1;
    std::ofstream out(argv[1]);
    out << content::levelsToJson(levels).dump(1) << "\n";
    if (!out) {
        std::cerr << "write_levels: cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << argv[1] << ": " << levels.career.size() << " career, " << levels.truck.size() << " truck, "
              << levels.point.size() << " point levels, " << levels.multiplayer.size() << " tracks\n";
    return 0;
}
