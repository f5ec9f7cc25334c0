/*
 * Hands the process arguments straight to desktop_main.
 */
#include "app/desktop_main.hpp"

int main(int argc, char** argv) { return desktop::desktop_main(argc, argv); }
