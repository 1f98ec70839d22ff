// kelvar: the windowed game, or the same game headless for tests, benchmarks and bots.
#include "app/command_line.h"

int main(int argc, char** argv) { return Run_Command_Line(argc, argv); }
