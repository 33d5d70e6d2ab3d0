#pragma once

#include <cstddef>

namespace CPlusPlus {

// A bump allocator over blocks of BLOCK_SIZE bytes that frees everything at
// once. Blocks are kept after a reset and handed out again in order.
class MemoryPool
{
public:
    enum { BLOCK_SIZE = 8192 };

    MemoryPool();
    MemoryPool(const MemoryPool &) = delete;
    MemoryPool &operator=(const MemoryPool &) = delete;
    ~MemoryPool();

    // Memory for size bytes, rounded up to a multiple of 8; valid until the
    // pool is reset or destroyed.
    void *allocate(size_t size)
    {
        size = (size + 7) & ~size_t(7);
        if (m_ptr && size < size_t(m_end - m_ptr)) {
            void *addr = m_ptr;
            m_ptr += size;
            return addr;
        }
        return allocateHelper(size);
    }

    // Forgets every allocation and keeps the blocks.
    void reset();

    int allocatedBlocks() const { return m_allocatedBlocks; }
    int blockCount() const { return m_blockCount; }

private:
    void *allocateHelper(size_t size);

    char **m_blocks = nullptr;
    int m_allocatedBlocks = 0;
    int m_blockCount = -1;
    char *m_ptr = nullptr;
    char *m_end = nullptr;
    void *m_largeBlocks = nullptr; // chain of requests that do not fit a block
};

// Base of the objects that live in a MemoryPool: deleting one runs its
// destructor and frees nothing; the pool frees them all at once.
class Managed
{
public:
    virtual ~Managed();

    void *operator new(size_t size, MemoryPool *pool);
    void operator delete(void *);
    void operator delete(void *, MemoryPool *);
};

} // namespace CPlusPlus
