// quarrow-report: a play report from analytics outboxes (see tools/report/ReportTool.h and the README).
#include <iostream>
#include <string>
#include <vector>

#include "tools/report/ReportTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return quarrow::report::ReportTool::Run(args, std::cout, std::cerr);
}
