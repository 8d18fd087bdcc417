// The editor program: its one application object, made before main runs.
#include "editor/CTovikApp.h"

CTovikApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
