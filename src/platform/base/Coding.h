#pragma once

namespace base {

class KeyedArchiver;
class KeyedUnarchiver;

// A record that can be written to and rebuilt from a keyed archive. A class that implements it
// is registered by name with KeyedArchive::registerClass so that decoding makes the right type.
class Coding {
public:
    virtual ~Coding() = default;
    // Writes the record's fields under its keys.
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    // Sets the fields of a default-constructed record from the same keys.
    virtual void initWithCoder(const KeyedUnarchiver& coder) = 0;
};

}
