/*
 * Hands out memory by advancing a pointer through fixed-size blocks and releases it all at once.
 * allocate() serves a request while the current block has room; otherwise allocateHelper() moves
 * to the next block or gives an oversized request its own malloc. Managed routes object creation
 * into a pool.
 */
#include "memorypool.h"

#include "cppassert.h"

#include <cstdlib>
#include <new>

namespace CPlusPlus {

namespace {
// Precedes a request that does not fit a block; such memory lives until the
// pool is reset or destroyed.
struct alignas(16) LargeBlock
{
    LargeBlock *next;
};
} // namespace

MemoryPool::MemoryPool() = default;

MemoryPool::~MemoryPool()
{
    for (int i = 0; i < m_allocatedBlocks; ++i)
        std::free(m_blocks[i]);
    std::free(m_blocks);
    reset();
}

void MemoryPool::reset()
{
    // The next allocation starts again at block 0, which the null m_ptr forces. Destructors of
    // objects in the pool are not run.
    m_blockCount = -1;
    m_ptr = nullptr;
    m_end = nullptr;
    for (auto *block = static_cast<LargeBlock *>(m_largeBlocks); block;) {
        LargeBlock *next = block->next;
        std::free(block);
        block = next;
    }
    m_largeBlocks = nullptr;
}

void *MemoryPool::allocateHelper(size_t size)
{
    if (size >= BLOCK_SIZE) {
        writeSoftAssertion("size < BLOCK_SIZE", "cplusplus/MemoryPool", 57);
        // A block of its own that the current block's fast path never sees.
        void *memory = std::malloc(sizeof(LargeBlock) + size);
        if (!memory)
            throw std::bad_alloc();
        auto *block = static_cast<LargeBlock *>(memory);
        block->next = static_cast<LargeBlock *>(m_largeBlocks);
        m_largeBlocks = block;
        // The caller's memory begins behind the 16-byte header.
        return block + 1;
    }

    ++m_blockCount;
    if (m_blockCount == m_allocatedBlocks) {
        const int newCount = m_allocatedBlocks ? m_allocatedBlocks * 2 : 8;
        void *table = std::realloc(m_blocks, sizeof(char *) * size_t(newCount));
        if (!table) {
            // Undone so that a later call tries the same slot again.
            --m_blockCount;
            throw std::bad_alloc();
        }
        m_blocks = static_cast<char **>(table);
        // Null marks a slot that has no block yet; the destructor passes every slot to free(),
        // which ignores null.
        for (int i = m_blockCount; i < newCount; ++i)
            m_blocks[i] = nullptr;
        m_allocatedBlocks = newCount;
    }

    char *&block = m_blocks[m_blockCount];
    if (!block) {
        block = static_cast<char *>(std::malloc(BLOCK_SIZE));
        if (!block) {
            --m_blockCount;
            throw std::bad_alloc();
        }
    }
    m_end = block + BLOCK_SIZE;
    m_ptr = block + size;
    return block;
}

Managed::~Managed() = default;

void *Managed::operator new(size_t size, MemoryPool *pool)
{
    return pool->allocate(size);
}

void Managed::operator delete(void *)
{
}

void Managed::operator delete(void *, MemoryPool *)
{
}

} // namespace CPlusPlus
