// quarrow-levelgen: makes, checks and indexes the level scenes. See LevelGenTool for the commands.
#include <iostream>

#include "content/levelgen/LevelGenTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return levelgen::LevelGenTool::Run(args, std::cout, std::cerr);
}
