// Whether a WebSocket upgrade comes from this server's own page. A browser always names the
// page that opens a WebSocket in its Origin header; a page from anywhere else (any web site a
// student has open) must not use that student's browser to guess codes or press. The Host
// header must name an address of this server by number (no names: a name can be pointed at
// this server by someone else's page) and its port, and the Origin must be "http://" + Host.
// A request without an Origin does not come from a page in a browser: scripts and programs may
// send any Origin they like, so it tells nothing about them; they are held by the same room
// code, limits and caps as everybody, and are let through.
#pragma once
#include <functional>
#include <string_view>

namespace hosts::classroom {

enum class OriginVerdict { Own, None, Foreign };

// `isOwnAddress` says whether a numeric host (IPv6 without brackets) is the address the phone
// connected to.
OriginVerdict CheckOrigin(std::string_view origin, std::string_view host, unsigned short port,
                          const std::function<bool(std::string_view)>& isOwnAddress);

}  // namespace hosts::classroom
