#include "AccessibleScrollArea.h"

#include <QAccessibleWidget>

namespace {

// Asked by class name, most derived first: this class's name comes before Qt's factory is asked
// for "QScrollArea".
QAccessibleInterface* scrollAreaInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(AccessibleScrollArea::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Client);
    return nullptr;
}

} // namespace

AccessibleScrollArea::AccessibleScrollArea(QWidget* parent) : QScrollArea(parent)
{
    static const bool installed = (QAccessible::installFactory(scrollAreaInterface), true);
    Q_UNUSED(installed);
}
