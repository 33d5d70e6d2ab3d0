#pragma once

#include <utils/environment.h>
#include <utils/hostosinfo.h>

#include <QDialog>
#include <QList>
#include <QWidget>

namespace TextEditor { class SnippetEditorWidget; }

namespace ProjectExplorer {

// Environment changes as plain text, one "NAME=value" or bare "NAME" (unset)
// per line.
class EnvironmentItemsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EnvironmentItemsWidget(QWidget *parent = nullptr,
                                    Utils::OsType osType = Utils::HostOsInfo::hostOs());

    void setEnvironmentItems(const QList<Utils::EnvironmentItem> &items);
    QList<Utils::EnvironmentItem> environmentItems() const;

    // Drops blank names and all but the last change of a name, keeping the
    // text order; names are case-insensitive on Windows-type systems only.
    static QList<Utils::EnvironmentItem> cleanUpItems(const QList<Utils::EnvironmentItem> &items,
                                                      Utils::OsType osType);

    TextEditor::SnippetEditorWidget *editor() const { return m_editor; }

private:
    TextEditor::SnippetEditorWidget *m_editor;
    Utils::OsType m_osType;
};

class EnvironmentItemsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EnvironmentItemsDialog(QWidget *parent = nullptr,
                                    Utils::OsType osType = Utils::HostOsInfo::hostOs());

    void setEnvironmentItems(const QList<Utils::EnvironmentItem> &items);
    QList<Utils::EnvironmentItem> environmentItems() const;

    // An empty list when cancelled: look at ok.
    static QList<Utils::EnvironmentItem> askForEnvironmentItems(
        QWidget *parent, const QList<Utils::EnvironmentItem> &items, bool *ok = nullptr,
        Utils::OsType osType = Utils::HostOsInfo::hostOs());

private:
    EnvironmentItemsWidget *m_editor;
};

} // namespace ProjectExplorer
