/*
 * Hands the command line to RunGame and returns its exit code.
 */
#include "app/Runner.h"

int main(int argc, char** argv) { return stuntline::RunGame(argc, argv); }
