// Standard MIDI files built event by event.
#include "writers/midi_file.h"

namespace writers {

void put_number(Bytes& out, uint32_t value)
{
    // Five groups of seven bits cover all 32 bits of the value.
    uint8_t groups[5] = {};
    int count = 0;
    // The do-while makes zero still produce one byte, 0x00.
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // Groups are written highest first, and each byte but the last carries the 0x80 continuation
    // bit: 200 splits into groups 0x48 and 0x01 and is written 0x81 0x48.
    while (count > 1) {
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

Track& Track::event(uint32_t at, std::initializer_list<uint8_t> bytes)
{
    // The delta is `at` minus the previous event's tick in unsigned arithmetic, so ticks must not
    // decrease or the delta wraps to a huge value.
    put_number(events, at - tick);
    tick = at;
    events.insert(events.end(), bytes);
    return *this;
}

// Takes bytes built at run time, such as system-exclusive data, the same way as the list form.
Track& Track::event(uint32_t at, const Bytes& bytes)
{
    put_number(events, at - tick);
    tick = at;
    append(events, bytes);
    return *this;
}

Track& Track::note_on(uint32_t at, uint8_t channel, uint8_t key, uint8_t velocity)
{
    // The message type sits in the high nibble and the channel in the low one, so the channel must
    // be 0 to 15 or it changes the type.
    return event(at, {static_cast<uint8_t>(0x90 | channel), key, velocity});
}

Track& Track::note_off(uint32_t at, uint8_t channel, uint8_t key)
{
    // The release velocity is always 0.
    return event(at, {static_cast<uint8_t>(0x80 | channel), key, 0});
}

Track& Track::program(uint32_t at, uint8_t channel, uint8_t number)
{
    return event(at, {static_cast<uint8_t>(0xC0 | channel), number});
}

Track& Track::control(uint32_t at, uint8_t channel, uint8_t controller, uint8_t value)
{
    return event(at, {static_cast<uint8_t>(0xB0 | channel), controller, value});
}

Track& Track::tempo(uint32_t at, uint32_t microseconds)
{
    // Meta event 0x51 carries three bytes, highest first: 500000 microseconds, 0x07A120, is
    // written 07 A1 20.
    return event(at, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16),
                      static_cast<uint8_t>(microseconds >> 8), static_cast<uint8_t>(microseconds)});
}

Track& Track::end(uint32_t at)
{
    return event(at, {0xFF, 0x2F, 0x00});
}

Bytes Track::chunk_bytes() const
{
    Bytes out;
    put_code(out, "MTrk");
    // The length counts only the event bytes, not the eight bytes of code and length.
    put_be(out, static_cast<uint32_t>(events.size()), 4);
    append(out, events);
    return out;
}

Bytes midi_header(uint16_t format, uint16_t tracks, uint16_t division)
{
    Bytes out;
    put_code(out, "MThd");
    // The header's contents are always six bytes: format, track count and division.
    put_be(out, 6, 4);
    put_be(out, format, 2);
    put_be(out, tracks, 2);
    put_be(out, division, 2);
    return out;
}

Bytes midi_file(const std::vector<Track>& tracks, uint16_t format, uint16_t division)
{
    // The track count comes from the vector's size, cut to 16 bits.
    Bytes out = midi_header(format, static_cast<uint16_t>(tracks.size()), division);
    for (const Track& track : tracks) {
        append(out, track.chunk_bytes());
    }
    return out;
}

} // namespace writers
