#pragma once

#include "ilocatorfilter.h"

#include <QSharedPointer>
#include <QStringList>

namespace Core {

namespace Internal { class BaseFileFilterPrivate; }

// Base of every locator filter over a list of files. A search whose text
// contains the previous one only walks the previous hits.
class BaseFileFilter : public ILocatorFilter
{
    Q_OBJECT

public:
    class Iterator
    {
    public:
        virtual ~Iterator();
        virtual void toFront() = 0;
        virtual bool hasNext() const = 0;
        virtual QString next() = 0;
        virtual QString filePath() const = 0;
        virtual QString fileName() const = 0;
    };

    class ListIterator : public Iterator
    {
    public:
        explicit ListIterator(const QStringList &filePaths);
        ListIterator(const QStringList &filePaths, const QStringList &fileNames);

        void toFront() override;
        bool hasNext() const override;
        QString next() override;
        QString filePath() const override;
        QString fileName() const override;

    private:
        // Reads a plain list without the virtual calls.
        friend class Internal::BaseFileFilterPrivate;

        QStringList m_filePaths;
        QStringList m_fileNames;
        QStringList::const_iterator m_pathPosition;
        QStringList::const_iterator m_namePosition;
    };

    BaseFileFilter();
    ~BaseFileFilter() override;

    void prepareSearch(const QString &entry) override;
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override;
    void accept(LocatorFilterEntry selection) const override;

protected:
    // Takes ownership; null marks the list as out of date.
    void setFileIterator(Iterator *iterator);
    QSharedPointer<Iterator> fileIterator();

private slots:
    void updatePreviousResultData();

private:
    Internal::BaseFileFilterPrivate *d = nullptr;
};

} // namespace Core
