#pragma once

#include "mimetypemagicdialog.h"

#include <utils/mimetypes/mimemagicrule_p.h>
#include <utils/mimetypes/mimetype.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Core::Internal {

using MagicRuleMap = QMap<int, QList<Utils::Internal::MimeMagicRule>>;

// What the user changed of one type; keyed by the type's name.
class UserMimeType
{
public:
    bool isValid() const { return !name.isEmpty(); }

    QString name;
    QStringList patterns;
    MagicRuleMap rules;
};

using UserMimeTypeHash = QHash<QString, UserMimeType>;

// All known types with the editor that opens them.
class MimeTypeSettingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MimeTypeSettingsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &modelIndex, int role = Qt::DisplayRole) const override;

    void reload();
    Utils::MimeType mimeTypeAt(int row) const { return m_mimeTypes.at(row); }

private:
    QList<Utils::MimeType> m_mimeTypes;
    QHash<QString, QString> m_handlersByMimeType;
};

class MimeTypeSettingsPrivate : public QObject
{
    Q_OBJECT

public:
    MimeTypeSettingsPrivate();
    ~MimeTypeSettingsPrivate() override;

    // The changes to all types the database knows fit in a few megabytes.
    static constexpr qint64 maxModificationsFileSize = 8 * 1024 * 1024;

    static QString modificationsFilePath();
    static UserMimeTypeHash readUserModifiedMimeTypes(bool *readWhole = nullptr);
    static void writeUserModifiedMimeTypes();
    static void applyUserModifiedMimeTypes(const UserMimeTypeHash &mimeTypes);

    void buildPage(QWidget *widget);
    void filterTextChanged(const QString &text);
    void updateDetailControls();
    void showDetailsFor(const QModelIndex &current);
    void patternsEdited();
    void addMagicRule();
    void editMagicRule();
    void removeMagicRule();
    void resetAll();

    // The modifications in force, written to the file at every settings save.
    static UserMimeTypeHash userModifiedMimeTypes;
    // The last restore could not read the file whole: saving over it would lose the rest.
    static bool modificationsFileUnread;

    MimeTypeSettingsModel *model = nullptr;
    QSortFilterProxyModel *filterModel = nullptr;
    UserMimeTypeHash pendingModifiedMimeTypes;
    QString filterPattern;

    QLineEdit *filterLineEdit = nullptr;
    QTreeView *mimeTypesTreeView = nullptr;
    QPushButton *resetButton = nullptr;
    QLineEdit *patternsLineEdit = nullptr;
    QTreeWidget *magicHeadersTreeWidget = nullptr;
    QPushButton *addMagicButton = nullptr;
    QPushButton *editMagicButton = nullptr;
    QPushButton *removeMagicButton = nullptr;

    QPointer<QWidget> widget;

private:
    void buildForm(QWidget *page);
    // The item of the current rule, with the current type's index valid; null otherwise.
    QTreeWidgetItem *currentRuleItem() const;
    Utils::MimeType mimeTypeOf(const QModelIndex &viewIndex) const;
    UserMimeType &ensurePendingEntry(const Utils::MimeType &mimeType);
    void putMagicRuleRow(int row, const MagicData &data);
};

} // namespace Core::Internal
