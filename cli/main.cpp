/*
 * Keeps the heap between computations, passes the arguments without the program name to runCli
 * with standard output and error, and returns its exit code.
 */
#include "base/heap.h"
#include "cli/cli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  lobewright::keepHeapBetweenComputations();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lobewright::runCli(args, std::cout, std::cerr);
}
