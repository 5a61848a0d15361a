#pragma once

#include "demo-server/DemoReply.h"
#include "demo-server/DemoRequest.h"

#include <cstddef>

namespace demo {

// The replies of a hostile or broken server, behind the demo server's "flood" and "junk" faults:
// HTTP 200 with JSON in the reply format of the operation, made from the operation's normal reply
// (its dates, its server address and its other fields stay), so that the client's bounds and
// parsers are what the reply meets, not its reading of the format. Deterministic: the same
// request and normal reply give the same body.
//
//   operation            flood                                      junk
//   paper.php?m=index    8,670 editions of 4 areas each (~7.5 MB)   a "success" whose entries are
//                                                                   no edition: without "banci" or
//                                                                   "cover", or of the wrong kind
//   news.php?m=push      60,000 messages, newest first              ids and mids of the wrong kind,
//                                                                   messages without id or title
//   news.php?m=class     1,000 valid-looking channels               channels and menu entries
//                                                                   without id or name
//   user.php?m=area      18,204 cities (province "17"), or 100,000   -
//                        counties of the city asked for
//   ask.php?m=index      -                                          wrong kinds, nulls, rows
//                                                                   without fields
//   user.php?m=profile   a 7 MB "msg"                               -
//   news.php?m=detail    an article of 7 MB of text                 -
//
// Every other operation, and one of these whose normal reply is not the success it changes (a
// paper day that is not served, an unknown article), is answered with its normal reply.
class DemoHostile {
public:
    static constexpr size_t kFloodEditions = 8'670;
    static constexpr size_t kFloodAreasPerEdition = 4;
    static constexpr size_t kFloodMessages = 60'000;
    static constexpr size_t kFloodChannels = 1'000;
    static constexpr size_t kFloodCities = 18'204;
    static constexpr size_t kFloodCounties = 100'000;
    // The text of an article or the message of a profile change.
    static constexpr size_t kFloodTextBytes = 7'000'000;

    // A reply far longer than any real one, of the operation's format.
    static DemoReply flood(const DemoRequest& request, DemoReply normal);
    // A reply of the operation's format whose entries are of the wrong kind or lack their fields.
    static DemoReply junk(const DemoRequest& request, DemoReply normal);
};

}
