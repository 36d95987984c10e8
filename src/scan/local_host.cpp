/*
 * Reads the host name and the first usable IPv4 address for display, each falling back to a fixed
 * value when its system call fails.
 */
#include "scan/local_host.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace rigview {
namespace {

std::string host_name() {
  std::array<char, HOST_NAME_MAX + 1> name{};
  // Passing one byte less than the zero-filled buffer keeps a final NUL even when the name is cut;
  // failure gives an empty name.
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

std::string first_ipv4() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "127.0.0.1";
  std::string ip = "127.0.0.1";
  // Entries are taken in getifaddrs order and the first up, non-loopback IPv4 address wins;
  // otherwise the loopback default stays.
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    std::array<char, INET_ADDRSTRLEN> text{};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size())) {
      ip = text.data();
      break;
    }
  }
  freeifaddrs(list);
  return ip;
}

}  // namespace

LocalHost read_local_host() {
  return {host_name(), first_ipv4()};
}

}  // namespace rigview
