#include "StringGrid.h"

#include "WrappedToolTip.h"

#include "windowlogic/CellText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cassert>

namespace {

// No cell shows more than a few dozen characters; laying out more only costs time.
constexpr int MaxDrawnCharacters = 64;

// Whether a cell is one of the chosen pairs, which the grid frames as well as fills.
constexpr int MarkedRole = Qt::UserRole + 1;
const QColor MarkFrame(0xC0, 0x60, 0x00);
// The user's rule on a cell (a StringGrid::CellRule), and the text shown over it.
constexpr int RuleRole = Qt::UserRole + 4;
constexpr int OverlayRole = Qt::UserRole + 5;
const QColor PinFrame(0x1F, 0x4F, 0xB4);
const QColor ForbidCross(0xB0, 0x20, 0x20);
const QColor OverlayText(0x10, 0x30, 0x90);

// Where cell text starts: two pixels in from the left, as a spreadsheet grid draws it.
QRect textArea(const QRect& cellRect)
{
    return cellRect.adjusted(2, 0, -1, 0);
}

void drawCellText(QPainter* painter, const QRect& cellRect, const QString& text)
{
    painter->drawText(textArea(cellRect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      text.left(MaxDrawnCharacters));
}

// A cell item that shows the program's blank text (one space) as nothing, so that a screen
// reader reads a blank cell as empty rather than as "space". The text itself, blank or not, is
// the item's edit data.
class GridItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    // The grid makes its cells by cloning its prototype, so they stay grid items.
    QTableWidgetItem* clone() const override { return new GridItem(*this); }

    QVariant data(int role) const override
    {
        QVariant value = QTableWidgetItem::data(role);
        if (role == Qt::DisplayRole && value.toString() == QLatin1String(" "))
            return QString();
        return value;
    }
};

QString textOf(const QTableWidgetItem* cellItem)
{
    return cellItem ? cellItem->data(Qt::EditRole).toString() : QString();
}

// The fixed row or column: grey cells with grid lines and text drawn as in the body, which
// stay where they are while the body scrolls.
class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
        setSectionResizeMode(QHeaderView::Fixed);
    }

    // The size the grid gives it, without measuring every section's text as the default does
    // (which also loads a bold font only for that measure).
    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), minimumHeight()) : QSize(minimumWidth(), length());
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().button());
        QStyleOption option;
        option.initFrom(this);
        painter->setPen(QColor::fromRgba(static_cast<QRgb>(
            style()->styleHint(QStyle::SH_Table_GridLineColor, &option, parentWidget()))));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().buttonText().color());
        drawCellText(painter, rect, model()->headerData(logicalIndex, orientation()).toString());
        painter->restore();
    }
};

} // namespace

// Draws cell text the way a spreadsheet grid does: two pixels in from the left, cut at the
// cell's edge rather than elided, so a four-digit wait fits a 30-pixel column. Only the focused
// grid shows its selection in the active colours. Tells the grid when the user's edit changed
// a cell.
class CellEditDelegate : public QStyledItemDelegate {
public:
    explicit CellEditDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // Typing stops at what a cell holds (in UTF-16 units, so never more code points).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(static_cast<int>(windowlogic::MaxCellCodePoints));
        return editor;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A cell never written has no text, colour or note: the view's base colour and grid
        // lines are all it shows, unless it is selected, current or under the mouse.
        constexpr QStyle::State Highlighted = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
        if (!(option.state & Highlighted) && !index.data(Qt::DisplayRole).isValid())
            return;
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!grid_->hasFocus())
            cell.state &= ~QStyle::State_Active;
        const QString text = cell.text;
        cell.text.clear();
        const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

        const QPalette::ColorGroup group = cell.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setPen(cell.state & QStyle::State_Selected ? cell.palette.color(group, QPalette::HighlightedText)
                                                            : cell.palette.color(group, QPalette::Text));
        painter->setFont(cell.font);
        const QString overlay = index.data(OverlayRole).toString();
        if (!overlay.isEmpty() && !(cell.state & QStyle::State_Selected))
            painter->setPen(OverlayText);
        // A forbidden pair's cross lies under the number, in a light tone, and a pinned pair's
        // dashed frame runs along the cell's edge: neither crosses the number.
        const auto rule = static_cast<StringGrid::CellRule>(index.data(RuleRole).toInt());
        if (rule == StringGrid::CellRule::Forbidden) {
            const QPen textPen = painter->pen();
            QColor light = ForbidCross;
            light.setAlpha(110);
            painter->setPen(QPen(light, 1.5));
            const QRectF inner = QRectF(cell.rect).adjusted(2, 2, -2, -2);
            painter->drawLine(inner.topLeft(), inner.bottomRight());
            painter->drawLine(inner.bottomLeft(), inner.topRight());
            painter->setPen(textPen);
        }
        const StringGrid::ShownText shown =
            StringGrid::shownText(overlay.isEmpty() ? text : overlay, cell.rect, grid_->viewport()->rect(), cell.fontMetrics);
        painter->drawText(shown.area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.text);
        if (rule == StringGrid::CellRule::Pinned) {
            painter->setPen(QPen(PinFrame, 1.5, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(cell.rect).adjusted(0.75, 0.75, -0.75, -0.75));
        }
        // A chosen pair is framed too, so its mark shows under any highlight.
        if (index.data(MarkedRole).toBool()) {
            painter->setPen(QPen(MarkFrame, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(cell.rect).adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }

    // Enter commits the text and closes the editor at once. Qt's own delegate leaves that to the
    // event loop, after every key already waiting: when the window was busy for a moment, the
    // Right that followed Enter and the next value's keys reached the editor still open, and
    // values merged or were typed over.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString before = index.data(Qt::EditRole).toString();
        QStyledItemDelegate::setModelData(editor, model, index);
        if (index.data(Qt::EditRole).toString() != before)
            emit grid_->edited();
    }

private:
    StringGrid* grid_;
};

StringGrid::StringGrid(const Layout& layout, QWidget* parent)
    : QTableWidget(parent), layout_(layout)
{
    assert(layout.fixedRows <= 1 && layout.fixedCols <= 1);
    // The fixed headers go in while the table is still empty, so that sections are laid out
    // once, by them, rather than first by the default headers they replace.
    auto* columns = new FixedHeader(Qt::Horizontal, this);
    auto* rows = new FixedHeader(Qt::Vertical, this);
    setHorizontalHeader(columns);
    setVerticalHeader(rows);
    columns->setDefaultSectionSize(layout.colWidth);
    rows->setDefaultSectionSize(layout.rowHeight);
    columns->setFixedHeight(layout.rowHeight);
    rows->setFixedWidth(layout.colWidth);
    columns->setVisible(layout.fixedRows > 0);
    rows->setVisible(layout.fixedCols > 0);
    setCornerButtonEnabled(false);

    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setItemDelegate(new CellEditDelegate(this));
    setSelectionMode(layout.rangeSelection ? QAbstractItemView::ContiguousSelection
                                           : QAbstractItemView::SingleSelection);
    setEditTriggers(layout.editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);

    // A grid without the focus shows its selection in quieter colours than the focused one.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xD4, 0xD4, 0xD4));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);

    // Body cells are made when first written, by the user or by setCell, as copies of this.
    auto* prototype = new GridItem;
    prototype->setFlags(layout.editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                        : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItemPrototype(prototype);
    setRowCount(layout.rows - layout.fixedRows);
    setColumnCount(layout.cols - layout.fixedCols);
    for (int col = layout.fixedCols; col < layout.cols; ++col)
        setHorizontalHeaderItem(col - layout.fixedCols, new GridItem);
    for (int row = layout.fixedRows; row < layout.rows; ++row)
        setVerticalHeaderItem(row - layout.fixedRows, new GridItem);
}

bool StringGrid::contains(int col, int row) const
{
    return col >= 0 && row >= 0 && col < layout_.cols && row < layout_.rows;
}

QString StringGrid::cell(int col, int row) const
{
    if (!contains(col, row))
        return {};
    const bool fixedRow = row < layout_.fixedRows;
    const bool fixedCol = col < layout_.fixedCols;
    if (fixedRow && fixedCol)
        return corner_;
    const QTableWidgetItem* cellItem = fixedRow ? horizontalHeaderItem(col - layout_.fixedCols)
                                       : fixedCol ? verticalHeaderItem(row - layout_.fixedRows)
                                                  : item(row - layout_.fixedRows, col - layout_.fixedCols);
    return textOf(cellItem);
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (!contains(col, row))
        return;
    const bool fixedRow = row < layout_.fixedRows;
    const bool fixedCol = col < layout_.fixedCols;
    if (fixedRow && fixedCol) {
        corner_ = text;
        return;
    }
    const int modelRow = row - layout_.fixedRows;
    const int modelCol = col - layout_.fixedCols;
    QTableWidgetItem* existing = fixedRow ? horizontalHeaderItem(modelCol)
                                 : fixedCol ? verticalHeaderItem(modelRow)
                                            : item(modelRow, modelCol);
    if (existing) {
        existing->setData(Qt::EditRole, text);
        return;
    }
    assert(!fixedRow && !fixedCol); // header cells are all made with the grid
    if (text.isEmpty())
        return; // a cell not yet made reads as empty
    QTableWidgetItem* cellItem = itemPrototype()->clone();
    cellItem->setData(Qt::EditRole, text);
    setItem(modelRow, modelCol, cellItem);
}

StringGrid::ShownText StringGrid::shownText(const QString& text, const QRect& cell, const QRect& view,
                                            const QFontMetrics& metrics)
{
    const QString drawn = text.left(MaxDrawnCharacters);
    const QRect area = textArea(cell);
    const QRect room = textArea(cell.intersected(view));
    if (area.left() >= room.left() && area.left() + metrics.horizontalAdvance(drawn) <= room.right() + 1)
        return {area, drawn};
    const QString elided = metrics.elidedText(drawn, Qt::ElideRight, room.width());
    // A sliver too narrow for any character still shows that something is there.
    return {room, elided.isEmpty() ? QString(QChar(0x2026)) : elided};
}

void StringGrid::setCellNote(int col, int row, const QString& note, bool marked)
{
    QTableWidgetItem* cellItem = item(row - layout_.fixedRows, col - layout_.fixedCols);
    if (col < layout_.fixedCols || row < layout_.fixedRows || !cellItem)
        return;
    cellItem->setToolTip(note); // wrapped when shown: wrapping measures text, too slow for every cell of a run
    cellItem->setBackground(marked ? QBrush(QColor(0xFF, 0xDE, 0x85)) : QBrush());
    cellItem->setData(MarkedRole, marked);
    describeCell(cellItem);
}

void StringGrid::setCellRule(int col, int row, CellRule rule)
{
    QTableWidgetItem* cellItem = item(row - layout_.fixedRows, col - layout_.fixedCols);
    if (col < layout_.fixedCols || row < layout_.fixedRows || !cellItem)
        return;
    cellItem->setData(RuleRole, static_cast<int>(rule));
    describeCell(cellItem);
}

StringGrid::CellRule StringGrid::cellRule(int col, int row) const
{
    const QTableWidgetItem* cellItem = item(row - layout_.fixedRows, col - layout_.fixedCols);
    return cellItem ? static_cast<CellRule>(cellItem->data(RuleRole).toInt()) : CellRule::None;
}

void StringGrid::setCellOverlay(int col, int row, const QString& text)
{
    QTableWidgetItem* cellItem = item(row - layout_.fixedRows, col - layout_.fixedCols);
    if (col < layout_.fixedCols || row < layout_.fixedRows || !cellItem)
        return;
    cellItem->setData(OverlayRole, text.isEmpty() ? QVariant() : QVariant(text));
    describeCell(cellItem);
}

void StringGrid::clearOverlays()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (QTableWidgetItem* cellItem = item(row, col); cellItem && cellItem->data(OverlayRole).isValid()) {
                cellItem->setData(OverlayRole, QVariant());
                describeCell(cellItem);
            }
}

void StringGrid::fitColumnsToOverlays()
{
    const QFontMetrics metrics = fontMetrics();
    for (int col = 0; col < columnCount(); ++col) {
        int widest = 0;
        for (int row = 0; row < rowCount(); ++row)
            if (const QTableWidgetItem* cellItem = item(row, col))
                widest = std::max(widest, metrics.horizontalAdvance(cellItem->data(OverlayRole).toString()));
        setColumnWidth(col, std::max(layout_.colWidth, widest > 0 ? widest + 6 : 0));
    }
}

void StringGrid::describeCell(QTableWidgetItem* cellItem)
{
    // The overlay hides the cell's own text: it is what the cell is called while shown.
    const QString overlay = cellItem->data(OverlayRole).toString();
    const std::string description = windowlogic::cellDescription(
        cellItem->data(MarkedRole).toBool() ? markName_.toStdString() : std::string(),
        static_cast<CellRule>(cellItem->data(RuleRole).toInt()), cellItem->text().toStdString(), overlay.toStdString());
    cellItem->setData(Qt::AccessibleTextRole, overlay.isEmpty() ? QVariant() : QVariant(overlay));
    cellItem->setData(Qt::AccessibleDescriptionRole, QString::fromStdString(description));
}

void StringGrid::addCellActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
        cellActions_.append(action);
    }
}

void StringGrid::clearNotes()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (QTableWidgetItem* cellItem = item(row, col)) {
                cellItem->setToolTip(QString());
                cellItem->setBackground(QBrush());
                cellItem->setData(MarkedRole, false);
                cellItem->setData(RuleRole, QVariant());
                cellItem->setData(OverlayRole, QVariant());
                cellItem->setData(Qt::AccessibleDescriptionRole, QString());
            }
}

int StringGrid::currentGridColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() + layout_.fixedCols : -1;
}

int StringGrid::currentGridRow() const
{
    return currentIndex().isValid() ? currentIndex().row() + layout_.fixedRows : -1;
}

void StringGrid::setCurrentGridCell(int col, int row)
{
    if (col < layout_.fixedCols || row < layout_.fixedRows || !contains(col, row))
        return;
    setCurrentCell(row - layout_.fixedRows, col - layout_.fixedCols, QItemSelectionModel::ClearAndSelect);
}

void StringGrid::selectGridRange(int left, int top, int right, int bottom)
{
    clearSelection();
    const int firstCol = std::max(left, layout_.fixedCols) - layout_.fixedCols;
    const int firstRow = std::max(top, layout_.fixedRows) - layout_.fixedRows;
    const int lastCol = std::min(right, layout_.cols - 1) - layout_.fixedCols;
    const int lastRow = std::min(bottom, layout_.rows - 1) - layout_.fixedRows;
    if (firstCol > lastCol || firstRow > lastRow)
        return;
    setRangeSelected(QTableWidgetSelectionRange(firstRow, firstCol, lastRow, lastCol), true);
}

void StringGrid::focusCell(int col, int row)
{
    setCurrentGridCell(col, row);
    scrollTo(currentIndex());
    setFocus(Qt::OtherFocusReason);
}

void StringGrid::copySelection() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange& range = ranges.first();
    // A whole result grid goes with its headers, the flights' names a spreadsheet needs beside
    // the numbers. A timetable's time row goes without its flight numbers, so that it pastes
    // back as it was.
    const bool whole = !layout_.editable && range.rowCount() == rowCount() && range.columnCount() == columnCount();
    const int firstRow = whole ? 0 : range.topRow() + layout_.fixedRows;
    const int firstCol = whole ? 0 : range.leftColumn() + layout_.fixedCols;
    QStringList lines;
    for (int row = firstRow; row <= range.bottomRow() + layout_.fixedRows; ++row) {
        QStringList line;
        for (int col = firstCol; col <= range.rightColumn() + layout_.fixedCols; ++col) {
            const QString text = cell(col, row);
            line << (text == QLatin1String(" ") ? QString() : text); // a blank cell is an empty field
        }
        lines << line.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void StringGrid::cutSelection()
{
    copySelection();
    blankSelection();
}

void StringGrid::blankSelection()
{
    if (!layout_.editable)
        return;
    bool changed = false;
    for (const QTableWidgetSelectionRange& range : selectedRanges())
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            for (int col = range.leftColumn(); col <= range.rightColumn(); ++col) {
                const int gridCol = col + layout_.fixedCols;
                const int gridRow = row + layout_.fixedRows;
                changed = changed || cell(gridCol, gridRow) != QString::fromStdString(pairing::BlankCell);
                setCell(gridCol, gridRow, QString::fromStdString(pairing::BlankCell));
            }
    if (changed)
        emit edited();
}

void StringGrid::paste(const QString& text)
{
    if (!layout_.editable)
        return;
    const int firstCol = std::max(currentGridColumn(), layout_.fixedCols);
    const windowlogic::PastePlan plan = windowlogic::planPaste(windowlogic::pastedRows(text.toStdString()),
                                                               firstCol - layout_.fixedCols, layout_.cols - layout_.fixedCols);
    if (plan.block()) {
        emit blockPasted(plan);
        return;
    }
    if (plan.rows.empty())
        return;
    if (fillRow(layout_.fixedRows, firstCol, plan.rows.front()))
        emit edited();
    if (plan.valuesLeftOut > 0 || plan.valuesCut > 0)
        emit pasteLeftOut(QString::fromStdString(windowlogic::leftOutText(plan)));
}

bool StringGrid::fillRow(int row, int firstCol, const std::vector<std::string>& values)
{
    bool changed = false;
    for (int i = 0; i < static_cast<int>(values.size()) && firstCol + i < layout_.cols; ++i) {
        const QString value = QString::fromStdString(values[static_cast<std::size_t>(i)]);
        changed = changed || cell(firstCol + i, row) != value;
        setCell(firstCol + i, row, value);
    }
    return changed;
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // Keys an open editor leaves unhandled (its Enter, say) are not commands to the grid.
    if (isEditing()) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (layout_.editable) {
        if (event->matches(QKeySequence::Cut)) {
            cutSelection();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            paste(QApplication::clipboard()->text());
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
            blankSelection();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            edit(currentIndex());
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // Arriving by Tab, the user lands on the first cell of the body, never on a header, and as
    // in a spreadsheet the current cell is selected, ready for the clipboard keys.
    if (!currentIndex().isValid() && rowCount() > 0 && columnCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    if (currentIndex().isValid() && !selectionModel()->hasSelection())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    viewport()->update(); // the selection takes the active colours
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt's own translations of these captions follow the system language.
    const auto caption = [](const char* text) { return QCoreApplication::translate("QLineEdit", text); };
    const bool selection = !selectedRanges().isEmpty();
    QMenu menu(this);
    if (layout_.editable) {
        QAction* cut = menu.addAction(caption("Cu&t"), this, &StringGrid::cutSelection);
        cut->setShortcut(QKeySequence::Cut);
        cut->setEnabled(selection);
    }
    QAction* copy = menu.addAction(caption("&Copy"), this, &StringGrid::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selection);
    if (layout_.editable) {
        QAction* paste = menu.addAction(caption("&Paste"), this, [this] { this->paste(QApplication::clipboard()->text()); });
        paste->setShortcut(QKeySequence::Paste);
        paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
        QAction* clear = menu.addAction(caption("Delete"), this, &StringGrid::blankSelection);
        clear->setShortcut(QKeySequence::Delete);
        clear->setEnabled(selection);
    }
    menu.addSeparator();
    QAction* all = menu.addAction(caption("Select All"), this, &QTableWidget::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(selectionMode() != QAbstractItemView::SingleSelection);
    if (!cellActions_.isEmpty()) {
        menu.addSeparator();
        menu.addActions(cellActions_);
    }
    // From the keyboard (the Menu key) the menu opens at the current cell, not at the mouse.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid()
                          ? viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft())
                          : event->globalPos();
    menu.exec(at);
}

bool StringGrid::viewportEvent(QEvent* event)
{
    // A cell's note, or else a value wider than its cell, shows whole in a tooltip.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        QString note = index.data(Qt::ToolTipRole).toString();
        if (const QString price = index.data(OverlayRole).toString(); !price.isEmpty())
            note += (note.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(windowlogic::priceNote(price.toStdString()));
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = visualRect(index);
        if (index.isValid() && !note.isEmpty())
            QToolTip::showText(help->globalPos(), wrappedToolTip(note, fontMetrics()), viewport(), rect);
        else if (index.isValid() && fontMetrics().horizontalAdvance(text) > textArea(rect).width())
            QToolTip::showText(help->globalPos(), text.left(1000), viewport(), rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an open editor keeps its text and moves on to the next control, as Tab does
    // everywhere else in the grid.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    QTableWidget::closeEditor(editor, hint);
}

std::string StringGrid::Cells::cell(int col, int row) const
{
    return grid_.cell(col, row).toStdString();
}

void StringGrid::Cells::setCell(int col, int row, std::string_view text)
{
    grid_.setCell(col, row, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
