// SPDX-License-Identifier: MIT
#pragma once
/// A file name as a client of the studio gives it, decoded once from the
/// request as HTTP encodes it: only a plain name of a file directly inside
/// the served folder is taken. Refused, with the reason: an empty name or
/// one longer than 255 bytes; "." and "..", and any name starting with a
/// dot; "/" and "\" (on every system: a name never names a folder); ":"
/// (a drive letter, a stream); a byte below 0x20, and 0x7F; "%", which is
/// still there only when the name was percent-encoded twice; bytes that are
/// no UTF-8, overlong forms of "." and "/" among them. The name is only ever
/// compared with the folder's own names, never joined to a path.

#include <optional>
#include <string>
#include <string_view>

namespace greltix::authoring {

/// Why the name is refused, or nullopt when it may name a file of the folder.
std::optional<std::string> clientNameRefusal(std::string_view name);

}  // namespace greltix::authoring
