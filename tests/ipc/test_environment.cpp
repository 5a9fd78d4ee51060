#include "test_environment.h"

#include <process_temp_dir.h>

const std::string& test_runtime_root() { return process_temp_dir("ceplat-test"); }
std::string test_socket_dir() { return test_runtime_root() + "/ceplat"; }
