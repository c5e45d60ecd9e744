/*
 * Entry point of dayloom-background, handing argc and argv straight to BackgroundProgram::main.
 */
#include "background/BackgroundProgram.h"

int main(int argc, char **argv) { return dayloom::BackgroundProgram::main(argc, argv); }
