/*
 * Writes a channel to a keyed archive and reads it back. The key text is what ties a stored value
 * to its field, so a key has to be spelled the same in both methods and read with the decoder of
 * the kind that was written.
 */
#include "Model/Entity/FornumUnit.h"

#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

void FornumUnit::encodeWithCoder(base::KeyedArchiver& coder) const
{
    coder.encode("aid", aid);
    coder.encode("upid", upid);
    coder.encode("disporder", disporder);
    coder.encode("typeName", typeName);
    coder.encode("area", area);
    coder.encode("date", date);
    coder.encode("hidden", hidden);
    coder.encode("subscribed", subscribed);
    // A number here, while the funcstr of a list row is text; the reader therefore uses
    // decodeInt32.
    coder.encode("funcstr", funcstr);
    coder.encode("func", func);
    coder.encode("icon", icon);
    coder.encode("updateTime", updateTime);
    coder.encode("up", up);
}

void FornumUnit::initWithCoder(const base::KeyedUnarchiver& coder)
{
    aid = coder.decodeInt32("aid");
    upid = coder.decodeInt32("upid");
    disporder = coder.decodeInt32("disporder");
    typeName = coder.decodeString("typeName");
    area = coder.decodeString("area");
    date = coder.decodeDate("date");
    hidden = coder.decodeString("hidden");
    subscribed = coder.decodeBool("subscribed");
    funcstr = coder.decodeInt32("funcstr");
    func = coder.decodeString("func");
    icon = coder.decodeString("icon");
    updateTime = coder.decodeString("updateTime");
    up = coder.decodeInt32("up");
}
