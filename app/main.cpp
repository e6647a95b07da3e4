// The desktop program: the host with its Qt platform, and the pages of the interface.
#include "app/program.h"

int main(int argc, char** argv) {
  return lobewright::runProgram(argc, argv);
}
