#pragma once

#include <core/id.h>

#include <QObject>
#include <QUrl>

namespace Core {

// One page of the welcome screen, provided through the object pool.
class IWelcomePage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QUrl pageLocation READ pageLocation CONSTANT)
    Q_PROPERTY(int priority READ priority CONSTANT)
    Q_PROPERTY(bool hasSearchBar READ hasSearchBar CONSTANT)

public:
    explicit IWelcomePage(QObject *parent = nullptr);
    ~IWelcomePage() override;

    virtual QUrl pageLocation() const = 0;
    virtual QString title() const = 0;
    virtual int priority() const;
    // Receives the object that hosts the page, for pages that create models there.
    virtual void attachHost(QObject *host);
    virtual bool hasSearchBar() const;
    virtual Id id() const = 0;
};

} // namespace Core
