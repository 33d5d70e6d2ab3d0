#pragma once

#include <core/id.h>

#include <QIcon>
#include <QObject>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// A page of the settings dialog. Subclasses set the identity in their
// constructor, add the object to the plugin pool and build their widget only
// when asked; the dialog finds the pages in the pool each time it opens.
class IOptionsPage : public QObject
{
    Q_OBJECT

public:
    explicit IOptionsPage(QObject *parent = nullptr);
    ~IOptionsPage() override;

    Id id() const { return m_id; }
    Id category() const { return m_category; }
    QString displayName() const { return m_displayName; }
    QString displayCategory() const { return m_displayCategory; }
    QIcon categoryIcon() const;

    // Whether the search text occurs in the texts shown on the page; forces
    // the widget into existence on the first call.
    virtual bool matches(const QString &searchKeyWord) const;
    // Builds the widget once and returns it until finish().
    virtual QWidget *widget() = 0;
    // Stores the widget's state; only called for pages shown since opening.
    virtual void apply() = 0;
    // Called on every page when the dialog closes; drop the widget here.
    virtual void finish() = 0;

protected:
    void setId(Id id) { m_id = id; }
    void setCategory(Id category) { m_category = category; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    void setDisplayCategory(const QString &displayCategory) { m_displayCategory = displayCategory; }
    void setCategoryIcon(const QString &categoryIcon) { m_categoryIcon = categoryIcon; }

    Id m_id;
    Id m_category;
    QString m_displayName;
    QString m_displayCategory;
    QString m_categoryIcon;

    mutable bool m_keywordsInitialized = false;
    mutable QStringList m_keywords;
};

// Creates a whole category's pages only when the category is first opened.
class IOptionsPageProvider : public QObject
{
    Q_OBJECT

public:
    explicit IOptionsPageProvider(QObject *parent = nullptr);
    ~IOptionsPageProvider() override;

    Id category() const { return m_category; }
    QString displayCategory() const { return m_displayCategory; }
    QIcon categoryIcon() const;

    // Called at most once per category and opened dialog.
    virtual QList<IOptionsPage *> pages() const = 0;
    // Whether the pages not yet created would match the search text.
    virtual bool matches(const QString &searchKeyWord) const = 0;

protected:
    void setCategory(Id category) { m_category = category; }
    void setDisplayCategory(const QString &displayCategory) { m_displayCategory = displayCategory; }
    void setCategoryIcon(const QString &categoryIcon) { m_categoryIcon = categoryIcon; }

    Id m_category;
    QString m_displayCategory;
    QString m_categoryIcon;
};

} // namespace Core
