#include "app/AppMain.h"

int main(int argc, char **argv) { return dayloom::AppMain::run(argc, argv); }
