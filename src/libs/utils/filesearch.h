#pragma once

#include "utils_global.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QRegularExpression>
#include <QStack>
#include <QStringList>
#include <QTextDocument>

#include <atomic>
#include <iterator>
#include <vector>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace Utils {

// A sequence of files to search, handed out one at a time. Abstract so that a
// fixed list and a lazy directory walk can feed the same search.
class ORBELIN_UTILS_EXPORT FileIterator
{
public:
    class Item
    {
    public:
        Item() = default;
        Item(const QString &path, QTextCodec *codec) : filePath(path), encoding(codec) {}

        QString filePath;
        QTextCodec *encoding = nullptr;
    };

    // Single pass: advancing may read directories, so an iterator is not a
    // position that can be revisited.
    class ORBELIN_UTILS_EXPORT const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type *;
        using reference = const value_type &;

        const_iterator() = default;
        const_iterator(const FileIterator *parent, const Item &item, int id)
            : m_parent(parent), m_item(item), m_index(id)
        {}

        reference operator*() const { return m_item; }
        pointer operator->() const { return &m_item; }
        const_iterator &operator++();
        bool operator==(const const_iterator &other) const
        {
            return m_parent == other.m_parent && m_index == other.m_index;
        }
        bool operator!=(const const_iterator &other) const { return !operator==(other); }

    private:
        const FileIterator *m_parent = nullptr;
        Item m_item;
        int m_index = -1; // -1 is the end
    };

    virtual ~FileIterator() = default;

    virtual int maxProgress() const = 0;
    virtual int currentProgress() const = 0;

    const_iterator begin() const;
    const_iterator end() const;

protected:
    // Makes sure the file with that index is found if it exists.
    virtual void update(int requestedIndex) = 0;
    virtual int currentFileCount() const = 0;
    virtual QString fileAt(int index) const = 0;
    virtual QTextCodec *codecAt(int index) const = 0;

private:
    // Finding files is work; the iterators do it through a const sequence.
    void advanceTo(int index) const { const_cast<FileIterator *>(this)->update(index); }
};

class ORBELIN_UTILS_EXPORT FileListIterator : public FileIterator
{
public:
    explicit FileListIterator(const QStringList &fileList = QStringList(),
                              const QList<QTextCodec *> &encodings = QList<QTextCodec *>());

    int maxProgress() const override;
    int currentProgress() const override;

protected:
    void update(int requestedIndex) override;
    int currentFileCount() const override;
    QString fileAt(int index) const override;
    QTextCodec *codecAt(int index) const override;

private:
    const QStringList m_files;
    const QList<QTextCodec *> m_encodings;
    std::atomic<int> m_maxIndex{-1};
};

// Walks the given directories depth first, reading a directory only when a
// file beyond those found is asked for.
class ORBELIN_UTILS_EXPORT SubDirFileIterator : public FileIterator
{
public:
    SubDirFileIterator(const QStringList &directories, const QStringList &filters,
                       QTextCodec *encoding = nullptr);
    ~SubDirFileIterator() override;

    int maxProgress() const override;
    int currentProgress() const override;

protected:
    void update(int requestedIndex) override;
    int currentFileCount() const override;
    QString fileAt(int index) const override;
    QTextCodec *codecAt(int index) const override;

private:
    void walkDirectory(const QString &directory, double share, bool expanded,
                       const QStringList &files);
    bool matchesFilters(const QString &fileName) const;
    void appendFiles(const QString &directory, const QStringList &files);

    struct NameFilter
    {
        explicit NameFilter(const QString &pattern);
        bool matches(const QString &fileName) const;

        QRegularExpression regExp;
        QString lowerLiteral;
        bool anyPrefix = false;
        bool isLiteral = false;
    };

    std::vector<NameFilter> m_nameFilters;
    QTextCodec * const m_encoding;
    QStack<QString> m_pendingDirs;
    QStack<double> m_pendingShares;
    QStack<bool> m_pendingExpanded;
    // The matching files of an expanded directory, read with its subdirectories.
    QStack<QStringList> m_pendingFiles;
    // Read by the searching threads while one of them walks.
    std::atomic<double> m_progress{0};
    QStringList m_foundFiles;
};

class ORBELIN_UTILS_EXPORT FileSearchResult
{
public:
    FileSearchResult() = default;
    FileSearchResult(const QString &fileName, int lineNumber, const QString &lineText,
                     int matchStart, int matchLength, const QStringList &capturedTexts)
        : fileName(fileName), lineNumber(lineNumber), lineText(lineText),
          matchStart(matchStart), matchLength(matchLength), capturedTexts(capturedTexts)
    {}

    bool operator==(const FileSearchResult &other) const;
    bool operator!=(const FileSearchResult &other) const { return !operator==(other); }

    QString fileName;
    int lineNumber = 0;
    QString lineText; // clipped for display; matchStart counts in the full line
    int matchStart = 0;
    int matchLength = 0;
    QStringList capturedTexts;
};

using FileSearchResultList = QList<FileSearchResult>;

// Both take ownership of files and run on the global thread pool; each result
// of the future is one batch of matches, in the order of the file sequence.
// Open documents are searched in the texts of fileToContentsMap.
ORBELIN_UTILS_EXPORT QFuture<FileSearchResultList> searchFiles(
        const QString &searchTerm, FileIterator *files, QTextDocument::FindFlags flags,
        const QMap<QString, QString> &fileToContentsMap = QMap<QString, QString>());

ORBELIN_UTILS_EXPORT QFuture<FileSearchResultList> searchFilesRegExp(
        const QString &searchTerm, FileIterator *files, QTextDocument::FindFlags flags,
        const QMap<QString, QString> &fileToContentsMap = QMap<QString, QString>());

ORBELIN_UTILS_EXPORT QString expandRegExpReplacement(const QString &replaceText,
                                                     const QStringList &capturedTexts);
ORBELIN_UTILS_EXPORT QString matchCaseReplacement(const QString &originalText,
                                                  const QString &replaceText);

} // namespace Utils

Q_DECLARE_METATYPE(Utils::FileSearchResult)
Q_DECLARE_METATYPE(Utils::FileSearchResultList)
