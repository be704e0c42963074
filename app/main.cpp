/*
 * Passes the command line to RunApplication and returns its exit status.
 */
#include "app/Application.h"

int main(int argc, char** argv) { return hr::RunApplication(argc, argv); }
