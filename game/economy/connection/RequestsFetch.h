// RequestsFetch: how the connectivity check decides whether the device is online.
#pragma once

#include "engine/core/EnumInfo.h"

#include <cstdint>

namespace Tolvane::Scripts::Enums {

// The numbers are what authored data stores: never renumber a member.
enum class RequestsFetch : std::int32_t {
    // Online at once, without a request.
    NoConnectionRequired = 0,
    // Online when one address of the list answers (tried in order, stopping at the first that does).
    Any = 1,
    // Online when every address of the list answers.
    All = 2,
    // Never answers: the caller keeps waiting.
    InfiniteConnection = 3,
    // Offline at once, without a request.
    NoConnection = 4
};

} // namespace Tolvane::Scripts::Enums

TOLVANE_ENUM_TRAITS(Tolvane::Scripts::Enums::RequestsFetch,
                    {Tolvane::Scripts::Enums::RequestsFetch::NoConnectionRequired, "NoConnectionRequired"},
                    {Tolvane::Scripts::Enums::RequestsFetch::Any, "Any"},
                    {Tolvane::Scripts::Enums::RequestsFetch::All, "All"},
                    {Tolvane::Scripts::Enums::RequestsFetch::InfiniteConnection, "InfiniteConnection"},
                    {Tolvane::Scripts::Enums::RequestsFetch::NoConnection, "NoConnection"})
