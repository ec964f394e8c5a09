/*
 * Makes a line edit read-only both for typing and for assistive tools. The constructor registers
 * an accessibility factory, which Qt asks for an interface by class name; for this class it
 * returns one that corrects the reported state and gives the field's text as its value.
 */
#include "ReadOnlyField.h"

#include <QAccessibleWidget>

namespace {

class ReadOnlyText : public QAccessibleWidget {
public:
    explicit ReadOnlyText(QWidget* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? static_cast<const QLineEdit*>(widget())->text() : QAccessibleWidget::text(kind);
    }
};

// Asked by class name, most derived first: this class's name comes before Qt's factory is asked
// for "QLineEdit".
QAccessibleInterface* readOnlyFieldInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(ReadOnlyField::staticMetaObject.className()) && object && object->isWidgetType())
        return new ReadOnlyText(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

ReadOnlyField::ReadOnlyField(QWidget* parent) : QLineEdit(parent)
{
    // The static initialiser runs once per process, so many fields still register one factory; the
    // comma expression supplies a bool because installFactory returns nothing.
    static const bool installed = (QAccessible::installFactory(readOnlyFieldInterface), true);
    Q_UNUSED(installed);
    setReadOnly(true);
}
