#pragma once
// The local machine's name and address, as the status bar and the tree's root show them.
#include <string>

namespace rigview {

struct LocalHost {
  std::string name;
  std::string ip;
};

// gethostname, and the first IPv4 address of an interface that is up and not loopback
// ("127.0.0.1" when there is none).
LocalHost read_local_host();

}  // namespace rigview
