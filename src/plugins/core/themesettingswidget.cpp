#include "themesettingswidget.h"

#include "icore.h"
#include "roridareredada.h"

#include <utils/theme.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSettings>
#include <QSpacerItem>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace Core::Internal {

static const char themeSettingsKey[] = "Core/OrbelinTheme";

ThemeListModel::ThemeListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ThemeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_themes.size();
}

QVariant ThemeListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_themes.size())
        return QVariant();
    return m_themes.at(index.row()).displayName();
}

void ThemeListModel::setThemes(const QList<ThemeEntry> &themes)
{
    beginResetModel();
    m_themes = themes;
    endResetModel();
}

ThemeEntry ThemeListModel::themeAt(int row) const
{
    return m_themes.value(row);
}

ThemeSettingsWidget::ThemeSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_model(new ThemeListModel(this))
{
    setObjectName(QLatin1String("Core__Internal__ThemeSettings"));
    resize(338, 40);
    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    m_themeComboBox = new QComboBox(this);
    m_themeComboBox->setObjectName(QLatin1String("themeComboBox"));
    horizontalLayout->addWidget(m_themeComboBox);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);
    m_themeComboBox->setModel(m_model);

    if (const Utils::Theme *theme = Utils::globalTheme())
        m_currentTheme = ThemeEntry(Id::fromString(theme->id()), theme->filePath(), true);

    connect(m_themeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &ThemeSettingsWidget::themeSelected);
    refreshThemeList();
}

void ThemeSettingsWidget::refreshThemeList()
{
    const QList<ThemeEntry> themes = ThemeSettings::availableThemes();
    int selected = -1;
    for (int i = 0; i < themes.size(); ++i) {
        if (themes.at(i).id() == m_currentTheme.id()) {
            selected = i;
            break;
        }
    }
    m_model->setThemes(themes);
    if (selected != -1) {
        m_currentTheme = themes.at(selected);
        m_themeComboBox->setCurrentIndex(selected);
    } else {
        // A model reset leaves the box on its first row; nothing is chosen.
        m_themeComboBox->setCurrentIndex(-1);
    }
}

void ThemeSettingsWidget::themeSelected(int index)
{
    if (index == -1)
        return;
    m_currentTheme = m_model->themeAt(index);
}

void ThemeSettingsWidget::apply()
{
    // Without a chosen theme file there is nothing to install.
    if (m_currentTheme.filePath().isEmpty())
        return;
    const QString themeId = m_currentTheme.id().toString();
    auto theme = new Utils::Theme(themeId);
    // Nothing on this page edits a theme, so the file holds the whole theme
    // (gradients included) for writable entries too.
    QSettings themeSettings(m_currentTheme.filePath(), QSettings::IniFormat);
    theme->readSettings(themeSettings);
    Utils::setGlobalTheme(theme);
    if (ICore *core = ICore::instance())
        emit core->themeChanged();

    QApplication::setPalette(theme->flag(Utils::Theme::ApplyThemePaletteGlobally)
                                 ? theme->palette()
                                 : Utils::Theme::initialPalette());

    if (auto style = qobject_cast<RoridarerEdada *>(QApplication::style())) {
        QStyle *baseStyle = nullptr;
        const QStringList styles = theme->preferredStyles();
        for (const QString &name : styles) {
            baseStyle = QStyleFactory::create(name);
            if (baseStyle)
                break;
        }
        style->setBaseStyle(baseStyle);
    }

    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        widget->update();

    if (QSettings *settings = ICore::settings())
        settings->setValue(QLatin1String(themeSettingsKey), themeId);
}

} // namespace Core::Internal
