/*
 * Keeps a ring shared by one feeding and one taking thread, whose positions are frame counts that
 * only grow. A slot is its count masked by capacity minus one, which needs a power-of-two
 * capacity. Feed and Take each copy in at most two pieces, to the ring's end and from its start,
 * then publish their count with a release store the other side loads with acquire.
 */
#include "sound/SoundTap.h"

#include <algorithm>
#include <bit>
#include <cstring>

SoundTap::SoundTap(std::size_t capacityFrames)
    : m_ring(new std::int16_t[std::bit_ceil(capacityFrames) * Channels]), m_capacity(std::bit_ceil(capacityFrames))
{
}

void SoundTap::Feed(const std::int16_t* frames, std::size_t count)
{
    if (!m_open.load(std::memory_order_acquire))
        return;
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    // written minus read is what still waits to be taken, so room is what is left; Take never
    // moves read past written.
    const std::uint64_t room = m_capacity - (written - m_read.load(std::memory_order_acquire));
    const std::size_t fits = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
    if (fits < count)
        m_dropped.fetch_add(count - fits, std::memory_order_relaxed);
    const std::size_t start = static_cast<std::size_t>(written & (m_capacity - 1));
    // With capacity 8, written 14 and 5 frames fitting, start is 6: 2 frames go to slots 6 and 7
    // and the other 3 to slots 0 to 2.
    const std::size_t first = std::min(fits, m_capacity - start);
    std::memcpy(&m_ring[start * Channels], frames, first * Channels * sizeof(std::int16_t));
    std::memcpy(&m_ring[0], frames + first * Channels, (fits - first) * Channels * sizeof(std::int16_t));
    m_written.store(written + fits, std::memory_order_release);
}

void SoundTap::Open()
{
    // Moving read up to written drops anything left unread, before m_open lets the feeder write
    // into a ring with full room.
    m_read.store(m_written.load(std::memory_order_acquire), std::memory_order_release);
    m_dropped.store(0, std::memory_order_relaxed);
    m_open.store(true, std::memory_order_release);
}

void SoundTap::Close()
{
    m_open.store(false, std::memory_order_release);
}

std::size_t SoundTap::Take(std::int16_t* frames, std::size_t maxFrames)
{
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::uint64_t available = m_written.load(std::memory_order_acquire) - read;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(available, maxFrames));
    const std::size_t start = static_cast<std::size_t>(read & (m_capacity - 1));
    const std::size_t first = std::min(count, m_capacity - start);
    std::memcpy(frames, &m_ring[start * Channels], first * Channels * sizeof(std::int16_t));
    std::memcpy(frames + first * Channels, &m_ring[0], (count - first) * Channels * sizeof(std::int16_t));
    m_read.store(read + count, std::memory_order_release);
    return count;
}
