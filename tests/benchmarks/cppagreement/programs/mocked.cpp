// A class under test with a mocked collaborator, as test suites use the framework.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The interface Cache is tested against. It has only pure functions, so a mock can stand in for a
// real store.
class Storage
{
public:
    virtual ~Storage() = default;
    virtual bool save(const std::string &key, const std::string &value) = 0;
    virtual std::string load(const std::string &key) const = 0;
    virtual int size() const = 0;
};

// Remembers one pair, the key and value last loaded or put; a get of another key replaces it. The
// storage is borrowed, never deleted here, and must outlive the cache.
class Cache
{
public:
    explicit Cache(Storage *storage) : m_storage(storage) {}
    std::string get(const std::string &key)
    {
        if (m_last.first == key)
            return m_last.second;
        m_last = {key, m_storage->load(key)};
        return m_last.second;
    }
    bool put(const std::string &key, const std::string &value)
    {
        // Remembered here too, so a get of the same key right after a put needs no load.
        m_last = {key, value};
        return m_storage->save(key, value);
    }

private:
    Storage *m_storage;
    std::pair<std::string, std::string> m_last;
};

class MockStorage : public Storage
{
public:
    MOCK_METHOD(bool, save, (const std::string &key, const std::string &value), (override));
    MOCK_METHOD(std::string, load, (const std::string &key), (const, override));
    MOCK_METHOD(int, size, (), (const, override));
};

// The cache is declared after the storage, so it is destroyed first and its pointer never dangles.
// StrictMock turns any call without an expectation into a failure.
class CacheTest : public ::testing::Test
{
protected:
    void SetUp() override { cache = std::make_unique<Cache>(&storage); }

    ::testing::StrictMock<MockStorage> storage;
    std::unique_ptr<Cache> cache;
};

TEST_F(CacheTest, LoadsOnce)
{
    // The second get must be answered from m_last: another load would exceed Times(1) and fail the
    // test.
    EXPECT_CALL(storage, load("k")).Times(1).WillOnce(::testing::Return("v"));
    EXPECT_EQ(cache->get("k"), "v");
    EXPECT_EQ(cache->get("k"), "v");
}

TEST_F(CacheTest, SavesThrough)
{
    using ::testing::_;
    EXPECT_CALL(storage, save("k", _)).WillOnce(::testing::Return(true));
    ASSERT_TRUE(cache->put("k", "v"));
    // No load is expected, so this get fails the test if it reaches the storage.
    EXPECT_EQ(cache->get("k"), "v");
}

TEST(Matchers, Containers)
{
    std::vector<int> values{1, 2, 3};
    EXPECT_THAT(values, ::testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(values, ::testing::Contains(2));
    EXPECT_THAT(std::string("hello"), ::testing::StartsWith("he"));
    ::testing::Matcher<int> positive = ::testing::Gt(0);
    EXPECT_TRUE(positive.Matches(values.front()));
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
