// The parameter view and its table: the form built from a parameter file, and every edit path back into the set.
#include "GuiTestSupport.h"
#include "Gui/Parameters/CParameterScrollArea.h"
#include "Gui/Parameters/CParameterView.h"
#include "Gui/Parameters/ParameterTable.h"
#include "Parameters/CInterfaceNode.h"
#include "Parameters/CParameter.h"
#include "Parameters/CParameters.h"
#include "Text/CLanguageResources.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Looks up a text in the "CParameterView" section of the loaded language resources, so expected
// range captions are built from the same texts the view uses.
QString Message(const char* id)
{
    return CLanguageResources::GetMessage(QStringLiteral("CParameterView"), QString::fromLatin1(id));
}

// Fixture for the parameter view. A QApplication is made only when none exists, the English
// resources are loaded, and each run gets a fresh view. Show and ShowFile replace the parameter
// set behind the view; the other helpers reach into its elements and widgets.
class ParameterViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!qApp) {
            // QApplication keeps references to argc and argv for its whole life, so they are
            // static rather than locals of SetUp.
            static int argc = 1;
            static char name[] = "ParameterViewTest";
            static char* argv[] = {name, nullptr};
            m_Qt = std::make_unique<QApplication>(argc, argv);
        }
        ASSERT_TRUE(CLanguageResources::Load(QStringLiteral(ORV_SOURCE_DIR "/data/app/Languages/English.xml")));
        m_View = std::make_unique<CParameterView>(nullptr);
    }
    // The view goes first because it points into the set, and the application goes last, after
    // every widget. When qApp existed before SetUp, m_Qt is empty and its reset does nothing.
    void TearDown() override
    {
        m_View.reset();
        m_Set.reset();
        m_Qt.reset();
    }

    // Loads a parameter file made of these parameters and interface nodes, and shows it.
    void Show(const char* parameters, const char* interface)
    {
        // Every file built here has the same type section: Boolean, Integer, Float, String, and
        // the enum Colours with the values Red, Green and Blue. Only the PSECTION and ISECTION
        // contents vary.
        const QByteArray xml = QByteArray("<?xml version=\"1.0\"?><TestParameters><TSECTION>"
                                          "<TYPE NAME=\"Boolean\"/><TYPE NAME=\"Integer\"/><TYPE NAME=\"Float\"/>"
                                          "<TYPE NAME=\"String\"/><ENUM NAME=\"Colours\" VALUES=\"Red Green Blue\"/>"
                                          "</TSECTION><PSECTION>")
                               + parameters + "</PSECTION><ISECTION>" + interface + "</ISECTION></TestParameters>";
        // Each call overwrites the same Test.xml, which QTemporaryDir deletes along with the
        // fixture.
        const QString path = m_Folder.filePath(QStringLiteral("Test.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        file.close();
        ShowFile(path);
    }
    void ShowFile(const QString& path)
    {
        // The view is detached first, because make_unique below destroys the old set while the
        // view may still point at it.
        m_View->SetParameters(nullptr);
        m_Set = std::make_unique<CParameters>();
        // On a failed load the message names the file, which matters when ShowFile walks a whole
        // folder of files.
        ASSERT_TRUE(m_Set->Load(path)) << path.toStdString();
        m_View->SetParameters(m_Set.get());
        m_View->show();
    }
    template <typename T>
    T* ElementAt(int index)
    {
        const QList<Element*>& elements = m_View->GetElements();
        // Returns null both for an index past the end and for an element of another class, so a
        // wrong expectation fails on a null check.
        return index < elements.size() ? dynamic_cast<T*>(elements.at(index)) : nullptr;
    }
    // Types into a value widget as the user does, then moves the focus away.
    void TypeAndLeave(QWidget* widget, const QString& text, bool clear = true)
    {
        widget->setFocus();
        // Only a line edit or a spin box is emptied first; with clear false, the typed text is
        // added to what is already there.
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && clear)
            line->clear();
        if (auto* spin = qobject_cast<QSpinBox*>(widget); spin && clear)
            spin->clear();
        QTest::keyClicks(widget, text);
        Leave(widget);
    }
    // The focus-out event is sent straight to the widget, so its leave handling runs even when the
    // window has no focus to move.
    static void Leave(QWidget* widget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(widget, &out);
    }
    static QString PrefixOf(SimpleElement* element)
    {
        const QList<QLabel*> labels = element->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        // The second direct-child label carries the prefix and range text; with fewer than two
        // labels the result is empty.
        return labels.size() >= 2 ? labels.at(1)->text() : QString();
    }

    std::unique_ptr<QApplication> m_Qt;
    QTemporaryDir m_Folder;
    std::unique_ptr<CParameters> m_Set;
    std::unique_ptr<CParameterView> m_View;
};

// ---- every shipped parameter file: one element per shown input or table, of the class its control asks for

int CountShown(const QList<CInterfaceNode*>& nodes, QStringList& classes)
{
    // Walks the interface nodes in file order and appends the class name the view should build for
    // each, returning how many there are. Groups recurse into their inputs, and tables count once
    // as "Table". Inputs with no parameter, a LISTBOX control or a negative control type are
    // skipped. For other inputs the control type indexes kByControl, and "EDITBOX" becomes
    // "SpinEdit" for an integer parameter and "LineEdit" for any other type.
    int count = 0;
    for (CInterfaceNode* node : nodes) {
        if (node->mKind == CInterfaceNode::GROUP) {
            count += CountShown(static_cast<CInterfaceGroup*>(node)->mInputs, classes);
        } else if (node->mKind == CInterfaceNode::TABLE) {
            classes.append(QStringLiteral("Table"));
            ++count;
        } else {
            auto* input = static_cast<CInterfaceInput*>(node);
            if (!input->mpParameter || input->mControlType == CInterfaceInput::LISTBOX || input->mControlType < 0)
                continue;
            static const char* const kByControl[] = {"Label", "EDITBOX", "CheckBox", "", "ComboBox"};
            QString name = QString::fromLatin1(kByControl[input->mControlType]);
            if (name == QStringLiteral("EDITBOX"))
                name = input->mpParameter->mType == CParameter::INT_TYPE ? QStringLiteral("SpinEdit")
                                                                         : QStringLiteral("LineEdit");
            classes.append(name);
            ++count;
        }
    }
    return count;
}

TEST_F(ParameterViewTest, EveryShippedFileGivesOneElementOfItsControlPerShownInput)
{
    const QDir folder(QStringLiteral(ORV_SOURCE_DIR "/data/app/Plugins/Parameters"));
    const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
    // At least nine files must be found, so a wrong folder fails instead of passing on no input.
    ASSERT_GE(files.size(), 9);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        ShowFile(folder.filePath(name));
        QStringList expected;
        const int count = CountShown(m_Set->GetInterfaceNodes(), expected);
        // The built elements' class names must match the walk's list entry for entry, order
        // included.
        QStringList built;
        for (Element* element : m_View->GetElements())
            built.append(QString::fromLatin1(element->metaObject()->className()));
        // Groups add their elements after the ones built before them, in file order, as the walk above does.
        EXPECT_EQ(built, expected);
        EXPECT_EQ(m_View->GetElements().size(), count);
        // The reset-all button exists exactly when at least one element was built.
        EXPECT_EQ(m_View->GetResetAllButton() != nullptr, count > 0);
    }
}

// ---- single inputs

TEST_F(ParameterViewTest, AnEmptyInterfaceShowsNothingNotEvenTheResetButton)
{
    // The interface section is empty, so the one parameter gets no element and no reset-all button
    // is built.
    Show("<DATA NAME=\"A\" TYPE=\"Integer\" VALUE=\"1\"/>", "");
    EXPECT_TRUE(m_View->GetElements().isEmpty());
    EXPECT_EQ(m_View->GetResetAllButton(), nullptr);
    m_View->SetParameters(nullptr);
    // Once the view is detached, no push button of any kind is left among its children.
    EXPECT_TRUE(m_View->findChildren<QPushButton*>().isEmpty());
}

TEST_F(ParameterViewTest, RangeTextsFollowTheBoundsThatAreSet)
{
    // Integer edit boxes become spin boxes and Float ones become line edits. Both has both bounds
    // and a prefix, OnlyMax and OnlyMin have one bound each, and Free has none.
    Show("<DATA NAME=\"Both\" TYPE=\"Integer\" VALUE=\"1\" MIN=\"-5\" MAX=\"10\"/>"
         "<DATA NAME=\"OnlyMax\" TYPE=\"Float\" VALUE=\"1\" MAX=\"2.5\"/>"
         "<DATA NAME=\"OnlyMin\" TYPE=\"Integer\" VALUE=\"1\" MIN=\"0\"/>"
         "<DATA NAME=\"Free\" TYPE=\"Float\" VALUE=\"1\"/>",
         "<INPUT REF=\"Both\" TYPE=\"EDITBOX\" PREFIX=\"Pre \"/>"
         "<INPUT REF=\"OnlyMax\" TYPE=\"EDITBOX\"/>"
         "<INPUT REF=\"OnlyMin\" TYPE=\"EDITBOX\"/>"
         "<INPUT REF=\"Free\" TYPE=\"EDITBOX\" PREFIX=\"Alone\"/>");
    auto* both = ElementAt<SpinEdit>(0);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetSpinBox()->minimum(), -5);
    EXPECT_EQ(both->GetSpinBox()->maximum(), 10);
    // With both bounds, the text is the prefix followed by the id_min_max message filled with -5
    // and 10.
    EXPECT_EQ(PrefixOf(both),
              QStringLiteral("Pre ") + Message("id_min_max").arg(QStringLiteral("-5"), QStringLiteral("10")));
    // A single bound uses the id_max or id_min message alone; with no bound, only the prefix
    // "Alone" is shown.
    EXPECT_EQ(PrefixOf(ElementAt<LineEdit>(1)), Message("id_max").arg(QStringLiteral("2.5")));
    EXPECT_EQ(PrefixOf(ElementAt<SpinEdit>(2)), Message("id_min").arg(QStringLiteral("0")));
    EXPECT_EQ(PrefixOf(ElementAt<LineEdit>(3)), QStringLiteral("Alone"));
    // Value widgets start in one column.
    EXPECT_EQ(both->GetSpinBox()->width(), ElementAt<LineEdit>(3)->GetEdit()->width());
}

TEST_F(ParameterViewTest, ListBoxesUnknownControlsAndMissingParametersAreSkipped)
{
    // A is shown in a LISTBOX and B in a LABEL; the list box is skipped, so only B's label is
    // built, showing B's value "x".
    Show("<DATA NAME=\"A\" TYPE=\"Integer\" VALUE=\"1\"/><DATA NAME=\"B\" TYPE=\"String\" VALUE=\"x\"/>",
         "<INPUT REF=\"A\" TYPE=\"LISTBOX\"/><INPUT REF=\"B\" TYPE=\"LABEL\"/>");
    ASSERT_EQ(m_View->GetElements().size(), 1);
    EXPECT_EQ(ElementAt<Label>(0)->GetValueText(), QStringLiteral("x"));
}

// One lone character typed into a Float line edit whose minimum is min.
struct SignCase
{
    const char* min;
    const char* typed;
    QValidator::State state;
    const char* text; // what the validator leaves of the text
};

TEST_F(ParameterViewTest, ALoneSignIsEmptiedUnlessTheBoundsAllowIt)
{
    // A minus is kept only when the minimum is below zero, as with -1. A plus is kept whatever the
    // bound, and a letter never is.
    const SignCase cases[] = {{"0", "-", QValidator::Invalid, ""},
                              {"-1", "-", QValidator::Intermediate, "-"},
                              {"0", "+", QValidator::Intermediate, "+"},
                              {"0", "x", QValidator::Invalid, ""}};
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.min);
        Show(
            (QByteArray("<DATA NAME=\"F\" TYPE=\"Float\" VALUE=\"0.5\" MAX=\"9\" MIN=\"") + c.min + "\"/>").constData(),
            "<INPUT REF=\"F\" TYPE=\"EDITBOX\"/>");
        Edit* edit = ElementAt<LineEdit>(0)->GetEdit();
        QString text = QString::fromLatin1(c.typed);
        // The validator is called directly with the cursor after the one character; it may rewrite
        // text, and in the Invalid cases it empties it.
        int pos = 1;
        EXPECT_EQ(edit->validator()->validate(text, pos), c.state);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // Typed over the whole line: an invalid text is refused and the line keeps its value.
        edit->setFocus();
        edit->selectAll();
        // The whole line is selected, so the keystroke replaces "0.5"; QLineEdit refuses an
        // Invalid edit and keeps the old text.
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), c.state == QValidator::Invalid ? QStringLiteral("0.5") : QString::fromLatin1(c.typed));
        // An Intermediate text such as "-" is never stored, so the parameter keeps 0.5 in every
        // case.
        EXPECT_EQ(m_Set->GetFloatParameter(QStringLiteral("F"))->mValue, 0.5f);
    }
}

TEST_F(ParameterViewTest, ANumberAboveTheMaximumIsStoredClampedAtOnce)
{
    Show("<DATA NAME=\"I\" TYPE=\"Integer\" VALUE=\"5\" MIN=\"0\" MAX=\"100\"/>",
         "<INPUT REF=\"I\" TYPE=\"EDITBOX\"/>");
    SpinEdit* element = ElementAt<SpinEdit>(0);
    QSpinBox* spin = element->GetSpinBox();
    spin->setFocus();
    spin->selectAll();
    // With a maximum of 100, typing 500 stores 100 while the box still has focus, before any focus
    // change.
    QTest::keyClicks(spin, QStringLiteral("500"));
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("I"))->mValue, 100);
    Leave(spin);
    // On focus out, the box shows the clamped 100.
    EXPECT_EQ(spin->text(), QStringLiteral("100"));
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("I"))->mValue, 100);
    // The mouse leaving the box while a number is typed keeps that number.
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("42"));
    // A Leave event is the mouse leaving the box, unlike the focus-out sent by Leave. Since 42 is
    // within range, it stays both in the box and in the set.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(spin, &leave);
    EXPECT_EQ(spin->value(), 42);
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("I"))->mValue, 42);
}

TEST_F(ParameterViewTest, ABoolInAnEditBoxTakesOnlyTrueOrFalseAndAnEmptiedLineGetsTheOldValue)
{
    Show("<DATA NAME=\"B\" TYPE=\"Boolean\" VALUE=\"true\"/>", "<INPUT REF=\"B\" TYPE=\"EDITBOX\"/>");
    LineEdit* element = ElementAt<LineEdit>(0);
    Edit* edit = element->GetEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("true"));
    // The line takes the typed word but reports it as not acceptable, since only true or false are
    // accepted.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("maybe"));
    EXPECT_FALSE(edit->hasAcceptableInput());
    QSignalSpy changed(m_View.get(), &CParameterView::Changed);
    // When the emptied line loses focus, the old "true" comes back, the set keeps true, and
    // Changed is not emitted.
    edit->clear();
    Leave(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("true"));
    EXPECT_TRUE(m_Set->GetBoolParameter(QStringLiteral("B"))->mValue);
    EXPECT_EQ(changed.count(), 0);
    // A real change from true to false is stored and raises Changed once.
    TypeAndLeave(edit, QStringLiteral("false"));
    EXPECT_FALSE(m_Set->GetBoolParameter(QStringLiteral("B"))->mValue);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ParameterViewTest, AFloatKeepsEveryDigitThroughDisplayResetAndFocusChanges)
{
    Show("<DATA NAME=\"F\" TYPE=\"Float\" VALUE=\"0.123456789\" MIN=\"0\" MAX=\"1\"/>"
         "<DATA NAME=\"G\" TYPE=\"Integer\" VALUE=\"500\" MIN=\"0\" MAX=\"1000\"/>",
         "<INPUT REF=\"F\" TYPE=\"EDITBOX\"/><INPUT REF=\"G\" TYPE=\"CHECKBOX\"/>");
    // This is the float nearest 0.123456789, so the comparisons are between stored floats, not
    // decimal texts.
    const float exact = 0.123456789f;
    CFloatParameter* f = m_Set->GetFloatParameter(QStringLiteral("F"));
    EXPECT_EQ(f->mValue, exact);
    Edit* edit = ElementAt<LineEdit>(0)->GetEdit();
    // The line shows six significant digits, "0.123457"; neither focusing in and out nor ResetAll
    // may write that rounded text back into the value.
    EXPECT_EQ(edit->text(), QStringLiteral("0.123457"));
    edit->setFocus();
    Leave(edit);
    EXPECT_EQ(f->mValue, exact);
    m_View->ResetAll();
    EXPECT_EQ(f->mValue, exact);
    edit->setFocus();
    Leave(edit);
    EXPECT_EQ(f->mValue, exact);
    // An integer shown as a check box is shown as on, and keeps its value.
    EXPECT_TRUE(ElementAt<CheckBox>(1)->GetCheckBox()->isChecked());
    // G is an Integer shown as a check box. Its value 500 is non-zero, so the box is checked, and
    // the value stays 500.
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("G"))->mValue, 500);
}

TEST_F(ParameterViewTest, AConstantParameterIsShownDisabledAndNeverWritten)
{
    Show("<DATA NAME=\"I\" TYPE=\"Integer\" VALUE=\"5\" MIN=\"0\" MAX=\"100\" CONST=\"yes\"/>"
         "<DATA NAME=\"C\" TYPE=\"Colours\" VALUE=\"Green\"/>",
         "<INPUT REF=\"I\" TYPE=\"EDITBOX\"/><INPUT REF=\"C\" TYPE=\"COMBOBOX\"/>");
    SpinEdit* element = ElementAt<SpinEdit>(0);
    ASSERT_TRUE(m_Set->GetIntParameter(QStringLiteral("I"))->mIsConst);
    EXPECT_FALSE(element->isEnabled());
    // SCheck(7) is the write the element would make for a new value, yet the constant parameter
    // stays at 5.
    element->SCheck(7);
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("I"))->mValue, 5);
    QComboBox* combo = ElementAt<ComboBox>(1)->GetComboBox();
    // The combo box holds the enum's three values, with the file's value Green current.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Green"));
    QSignalSpy changed(m_View.get(), &CParameterView::Changed);
    // Index 2 is Blue, the third value of Colours.
    emit combo->activated(2);
    EXPECT_EQ(m_Set->GetEnumParameter(QStringLiteral("C"))->mValue, QStringLiteral("Blue"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ParameterViewTest, UncheckingAGroupsControlDisablesTheGroupAndResetAllBringsItBack)
{
    Show("<DATA NAME=\"On\" TYPE=\"Boolean\" VALUE=\"true\"/><DATA NAME=\"N\" TYPE=\"Integer\" VALUE=\"3\"/>",
         "<INPUT REF=\"On\" TYPE=\"CHECKBOX\"/>"
         "<GROUP CAPTION=\"Inside\" CONTROL=\"On\"><INPUT REF=\"N\" TYPE=\"EDITBOX\"/></GROUP>");
    // The check box bound to On controls the group's widget, which holds the "Inside" group box.
    CheckBox* control = ElementAt<CheckBox>(0);
    QWidget* group = control->GetControlledWidget();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->findChild<QGroupBox*>(), nullptr);
    EXPECT_TRUE(group->isEnabled());
    // The click turns On false and disables the group's widget, while the controlling check box
    // stays enabled; Reset all then turns On back to true and re-enables the group.
    control->GetCheckBox()->click();
    EXPECT_FALSE(m_Set->GetBoolParameter(QStringLiteral("On"))->mValue);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(control->isEnabled());
    m_View->GetResetAllButton()->click();
    EXPECT_TRUE(m_Set->GetBoolParameter(QStringLiteral("On"))->mValue);
    EXPECT_TRUE(group->isEnabled());
}

TEST_F(ParameterViewTest, AGroupSwitchedOffInTheFileStartsDisabled)
{
    Show("<DATA NAME=\"On\" TYPE=\"Boolean\" VALUE=\"false\"/><DATA NAME=\"N\" TYPE=\"Integer\" VALUE=\"3\"/>",
         "<INPUT REF=\"On\" TYPE=\"CHECKBOX\"/>"
         "<GROUP CAPTION=\"Inside\" CONTROL=\"On\"><INPUT REF=\"N\" TYPE=\"EDITBOX\"/></GROUP>"
         "<GROUP CAPTION=\"Unlinked\" CONTROL=\"Nobody\"><INPUT REF=\"N\" TYPE=\"LABEL\"/></GROUP>");
    // On is false in the file, so the group it controls starts disabled.
    EXPECT_FALSE(ElementAt<CheckBox>(0)->GetControlledWidget()->isEnabled());
    // "Nobody" names no parameter, so that group is never disabled; element 2 is its label, after
    // the check box and the spin box.
    EXPECT_TRUE(ElementAt<Label>(2)->isEnabledTo(m_View.get()));
}

TEST_F(ParameterViewTest, ReturnAndEnterStopAtTheViewOtherKeysGoOn)
{
    // The view is given no parameters here; only its key handling is exercised.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(m_View.get(), &enter);
    QApplication::sendEvent(m_View.get(), &other);
    // The view accepts Enter and leaves other keys unaccepted, so they travel on to its parent.
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_FALSE(other.isAccepted());
}

// ---- tables

const char* const kTableData =
    "<VECTOR NAME=\"First\"><DATA NAME=\"F0\" TYPE=\"Integer\" VALUE=\"1\" MIN=\"0\" MAX=\"255\"/>"
    "<DATA NAME=\"F1\" TYPE=\"Integer\" VALUE=\"2\" MIN=\"0\" MAX=\"255\"/>"
    "<DATA NAME=\"F2\" TYPE=\"Integer\" VALUE=\"3\" MIN=\"0\" MAX=\"255\"/></VECTOR>"
    "<VECTOR NAME=\"Second\"><DATA NAME=\"S0\" TYPE=\"Integer\" VALUE=\"30\" MIN=\"0\" MAX=\"255\"/>"
    "<DATA NAME=\"S1\" TYPE=\"Integer\" VALUE=\"10\" MIN=\"0\" MAX=\"99\"/>"
    "<DATA NAME=\"S2\" TYPE=\"Integer\" VALUE=\"20\" MIN=\"0\" MAX=\"255\"/></VECTOR>";

// Builds a table node over the vectors First and Second, with a reset button and sorting enabled.
// The default captions split on underscores into rows a to d and columns One to Three. In
// kTableData every cell ranges from 0 to 255 except S1, which ends at 99; First holds 1, 2, 3 and
// Second holds 30, 10, 20.
QByteArray TableNode(const char* vertical,
                     const char* captions = "ROWSCAPTIONS=\"a_b_c_d\" COLUMNSCAPTIONS=\"One_Two_Three\"")
{
    return QByteArray("<TABLE CAPTION=\"T\" VERTICAL=\"") + vertical
           + "\" WITHDEFBUTTON=\"yes\" ALLOWSORT=\"yes\"><CAPTIONS " + captions
           + "/><ROWORCOLUMN REF=\"First\"/><ROWORCOLUMN REF=\"Second\"/></TABLE>";
}

int ValueAt(Table* table, int row, int column)
{
    // The casts assume an integer cell: cell (row, column) is a SimpleElement whose parameter is a
    // CIntParameter.
    auto* cell = static_cast<SimpleElement*>(table->GetCell(row, column));
    return static_cast<CIntParameter*>(cell->GetParameter())->mValue;
}

TEST_F(ParameterViewTest, AVerticalTableSortsWholeRowsByTheClickedColumn)
{
    Show(kTableData, TableNode("yes").constData());
    Table* table = ElementAt<Table>(0);
    ASSERT_NE(table, nullptr);
    // Vertical puts each vector in a column: a header row plus three data rows, and a caption
    // column plus two vector columns.
    ASSERT_EQ(table->GetRowCount(), 4);
    ASSERT_EQ(table->GetColumnCount(), 3);
    auto* firstHeader = qobject_cast<PushButton*>(table->GetCell(0, 1));
    auto* secondHeader = qobject_cast<PushButton*>(table->GetCell(0, 2));
    ASSERT_NE(secondHeader, nullptr);
    // All of First's cells share 0 to 255, so its header carries that range; Second's cells
    // disagree because S1 ends at 99, so its header is the bare caption.
    EXPECT_EQ(firstHeader->text(),
              QStringLiteral("One") + Message("id_min_max").arg(QStringLiteral("0"), QStringLiteral("255")));
    EXPECT_EQ(secondHeader->text(), QStringLiteral("Two"));  // one cell has another range
    // Four push buttons: the two sortable headers and one reset per vector; the caption "Three"
    // has no vector to head.
    EXPECT_EQ(table->findChildren<PushButton*>().size(), 4); // two headers, two resets; the third caption has no column
    // Sorting by Second orders its values 30, 10, 20 as 10, 20, 30 and moves whole rows: the row
    // that held 10 also carries F1's 2 and the caption "b".
    secondHeader->click();
    EXPECT_EQ(ValueAt(table, 1, 2), 10);
    EXPECT_EQ(ValueAt(table, 1, 1), 2); // the first vector's cells moved along
    EXPECT_EQ(qobject_cast<QLabel*>(table->GetCell(1, 0))->text(), QStringLiteral("b"));
    // The row that held 30, with F0's 1, ends last; the vector in the set still begins with S0, so
    // only the cells on screen move.
    EXPECT_EQ(ValueAt(table, 3, 1), 1);
    // The set itself keeps its order.
    EXPECT_EQ(m_Set->GetVector(QStringLiteral("Second"))->mParameters.at(0)->mName, QStringLiteral("S0"));
}

TEST_F(ParameterViewTest, AHorizontalTableResetsTheJthParameterOfEveryVector)
{
    Show(kTableData, TableNode("no").constData());
    Table* table = ElementAt<Table>(0);
    // Horizontal puts each vector in a row: a header row plus two vector rows, and a caption
    // column plus three parameter columns.
    ASSERT_EQ(table->GetRowCount(), 3);
    ASSERT_EQ(table->GetColumnCount(), 4);
    m_Set->GetIntParameter(QStringLiteral("F1"))->mValue = 50;
    m_Set->GetIntParameter(QStringLiteral("S1"))->mValue = 60;
    m_Set->GetIntParameter(QStringLiteral("S2"))->mValue = 70;
    // Column 2 holds each vector's second parameter, so F1 and S1 go back from 50 and 60 to 2 and
    // 10, while S2 in column 3 keeps its 70.
    table->Reset(2);
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("F1"))->mValue, 2);
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("S1"))->mValue, 10);
    EXPECT_EQ(m_Set->GetIntParameter(QStringLiteral("S2"))->mValue, 70);
    // Row 2, column 2 is S1's cell, showing the reset value. With vectors in rows, a row caption
    // takes its vector's range when the cells agree, and First's are all 0 to 255.
    EXPECT_EQ(ValueAt(table, 2, 2), 10);
    // Row captions carry their vector's range now.
    EXPECT_EQ(qobject_cast<QLabel*>(table->GetCell(1, 0))->text(),
              QStringLiteral("a") + Message("id_min_max").arg(QStringLiteral("0"), QStringLiteral("255")));
}

TEST_F(ParameterViewTest, OneDataRowOnlyRelaysAndShortVectorsSortLast)
{
    // One vector of one Boolean gives a header row and a single data row.
    Show("<VECTOR NAME=\"A\"><DATA NAME=\"A0\" TYPE=\"Boolean\" VALUE=\"true\"/></VECTOR>",
         "<TABLE VERTICAL=\"yes\" WITHDEFBUTTON=\"no\" ALLOWSORT=\"yes\"><CAPTIONS ROWSCAPTIONS=\"r\" "
         "COLUMNSCAPTIONS=\"c\"/><ROWORCOLUMN REF=\"A\"/></TABLE>");
    Table* table = ElementAt<Table>(0);
    ASSERT_EQ(table->GetRowCount(), 2);
    // Sorting a single data row moves nothing, and the cell stays where it was.
    table->Sort(1);
    EXPECT_NE(table->GetCell(1, 1), nullptr);
    // WITHDEFBUTTON is off, so no reset buttons are built and only one push button remains.
    EXPECT_TRUE(table->findChildren<PushButton*>().size() == 1);

    // Long holds 9, 8, 7 and Short holds a single Float 5, so in a vertical table rows 2 and 3
    // have no Short cell.
    Show(
        "<VECTOR NAME=\"Long\"><DATA NAME=\"L0\" TYPE=\"Integer\" VALUE=\"9\"/><DATA NAME=\"L1\" TYPE=\"Integer\" VALUE=\"8\"/>"
        "<DATA NAME=\"L2\" TYPE=\"Integer\" VALUE=\"7\"/></VECTOR>"
        "<VECTOR NAME=\"Short\"><DATA NAME=\"S0\" TYPE=\"Float\" VALUE=\"5\"/></VECTOR>",
        "<TABLE VERTICAL=\"yes\" WITHDEFBUTTON=\"no\" ALLOWSORT=\"yes\"><CAPTIONS ROWSCAPTIONS=\"x_y_z\" "
        "COLUMNSCAPTIONS=\"l_s\"/><ROWORCOLUMN REF=\"Long\"/><ROWORCOLUMN REF=\"Short\"/></TABLE>");
    table = ElementAt<Table>(0);
    ASSERT_EQ(table->GetRowCount(), 4);
    // Sorting by Short keeps the row that has a value first; the two rows without one follow it,
    // holding 8 and 7.
    table->Sort(2);
    EXPECT_NE(table->GetCell(1, 2), nullptr);
    EXPECT_EQ(ValueAt(table, 2, 1), 8);
    EXPECT_EQ(ValueAt(table, 3, 1), 7);
    // Sorting by Long orders 7, 8, 9, and Short's one cell moves with 9 to row 3.
    table->Sort(1);
    EXPECT_EQ(ValueAt(table, 1, 1), 7);
    EXPECT_EQ(table->GetCell(3, 2) != nullptr, true);
}

TEST_F(ParameterViewTest, CellsAreOrderedByTypeThenValue)
{
    CBoolParameter no(false), yes(true);
    CIntParameter small(1, 0, 9), big(2, 0, 9);
    CStringParameter apple(QStringLiteral("apple")), Banana(QStringLiteral("Banana"));
    // Types are ordered first, then values within a type: any Boolean is less than any integer, an
    // equal pair is not less, and strings compare by character codes, so "Banana" precedes "apple"
    // because 'B' is below 'a'.
    EXPECT_TRUE(IsParameterValueLess(&no, &yes));
    EXPECT_FALSE(IsParameterValueLess(&yes, &no));
    EXPECT_TRUE(IsParameterValueLess(&yes, &small)); // bool before integer
    EXPECT_TRUE(IsParameterValueLess(&small, &big));
    EXPECT_FALSE(IsParameterValueLess(&big, &big));
    EXPECT_TRUE(IsParameterValueLess(&Banana, &apple)); // by character codes
}

// ---- the wheel

// One notch of the wheel over the middle of the widget; down when delta is negative.
void Wheel(QWidget* widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // 120 is one notch of angle delta and the pixel delta is empty; the event goes straight to the
    // widget rather than to whatever lies under the point.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// What every field of the form shows and what its parameter holds.
QStringList Shown(const QList<SimpleElement*>& fields)
{
    // Each entry is the field's value text, then "|" and what its spin box, combo box or check box
    // shows, so a change in either the value or its display alters the entry.
    QStringList shown;
    for (SimpleElement* field : fields) {
        QWidget* value = field->GetValueWidget();
        QString text = field->GetValueText();
        if (auto* spin = qobject_cast<QSpinBox*>(value))
            text += QLatin1Char('|') + spin->text();
        if (auto* combo = qobject_cast<QComboBox*>(value))
            text += QLatin1Char('|') + combo->currentText();
        if (auto* check = qobject_cast<QCheckBox*>(value))
            text += check->isChecked() ? QStringLiteral("|on") : QStringLiteral("|off");
        shown.append(text);
    }
    return shown;
}

// Rolled over a field the user has not clicked or tabbed into, the wheel scrolls the form and changes no value,
// whatever the field: spin box, combo box, check box, line or table cell. A field that has the focus takes it.
TEST_F(ParameterViewTest, TheWheelScrollsTheFormOverEveryFieldTheUserHasNotTaken)
{
    // At 500 by 160 the area is smaller than the MSEQ form, so its vertical bar has a range to
    // scroll; three rounds of event processing let the layout settle before the bar is read.
    CParameterScrollArea area(nullptr);
    m_Set = std::make_unique<CParameters>();
    ASSERT_TRUE(m_Set->Load(QStringLiteral(ORV_SOURCE_DIR "/data/app/Plugins/Parameters/MSEQParameters.xml")));
    area.ShowParameters(m_Set.get());
    area.resize(500, 160);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << area.widget()->sizeHint().height() << " " << m_View->GetElements().size();

    const QList<SimpleElement*> fields = area.widget()->findChildren<SimpleElement*>();
    // Fields whose parent is a Table are tagged " cell", so table spin boxes count as a kind of
    // their own.
    QSet<QString> kinds;
    for (SimpleElement* field : fields)
        kinds.insert(QString::fromLatin1(field->metaObject()->className())
                     + (field->parentWidget() && qobject_cast<Table*>(field->parentWidget()) ? QStringLiteral(" cell")
                                                                                             : QString()));
    // All four kinds must be present, so the wheel loop below covers spin box, combo box, check
    // box and table cell fields.
    EXPECT_TRUE(kinds.contains(QStringLiteral("SpinEdit")) && kinds.contains(QStringLiteral("ComboBox"))
                && kinds.contains(QStringLiteral("CheckBox")) && kinds.contains(QStringLiteral("SpinEdit cell")))
        << QStringList(kinds.values()).join(QLatin1Char(',')).toStdString();

    const QStringList before = Shown(fields);
    for (SimpleElement* field : fields) {
        SCOPED_TRACE(field->GetParameter() ? field->GetParameter()->mName.toStdString() : std::string());
        for (const int delta : {-120, 120}) {
            // Down starts at the top and up at the bottom, so in either direction the bar has room
            // and must move.
            const int start = delta < 0 ? 0 : bar->maximum();
            bar->setValue(start);
            Wheel(field->GetValueWidget(), delta);
            EXPECT_NE(bar->value(), start) << delta;
        }
    }
    // After every notch over every field, no value or display has changed.
    EXPECT_EQ(Shown(fields), before);

    // Clicked into, a spin box turns with the wheel.
    area.activateWindow();
    // The wheel turns a spin box only once the box holds focus, which needs the window to be
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    SpinEdit* spin = nullptr;
    // The first enabled spin box is taken, since a disabled one would not turn.
    for (SimpleElement* field : fields)
        if (auto* candidate = dynamic_cast<SpinEdit*>(field); !spin && candidate && candidate->isEnabled())
            spin = candidate;
    ASSERT_NE(spin, nullptr);
    const int value = spin->GetSpinBox()->value();
    // Steps up unless the value is already at the maximum, so the value can always change.
    const int step = value < spin->GetSpinBox()->maximum() ? 120 : -120;
    spin->GetSpinBox()->setFocus();
    ASSERT_TRUE(spin->GetSpinBox()->hasFocus());
    Wheel(spin->GetSpinBox(), step);
    EXPECT_NE(spin->GetSpinBox()->value(), value);
}

// Turned down or up over the sideways bar of a table wider than the form, the wheel scrolls the form, as over the
// table's fields, and leaves the table where it was; turned sideways there, it moves the table.
TEST_F(ParameterViewTest, TheWheelOverATablesSidewaysBarScrollsTheForm)
{
    CParameterScrollArea area(nullptr);
    m_Set = std::make_unique<CParameters>();
    ASSERT_TRUE(m_Set->Load(QStringLiteral(ORV_SOURCE_DIR "/data/app/Plugins/Parameters/MSEQParameters.xml")));
    area.ShowParameters(m_Set.get());
    // A width of 260 makes a table wider than the form and gives its inner scroll area a sideways
    // range; the last such scroll bar found is the one used.
    area.resize(260, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QScrollBar* form = area.verticalScrollBar();
    ASSERT_GT(form->maximum(), 0);
    QScrollBar* table = nullptr;
    for (auto* inner : area.widget()->findChildren<QAbstractScrollArea*>())
        if (inner->horizontalScrollBar()->maximum() > 0)
            table = inner->horizontalScrollBar();
    ASSERT_NE(table, nullptr) << "no table wider than the form";

    // A vertical notch over the table's sideways bar must move the form from either end and leave
    // that bar at 0.
    for (const int delta : {-120, 120}) {
        const int start = delta < 0 ? 0 : form->maximum();
        form->setValue(start);
        table->setValue(0);
        Wheel(table, delta);
        EXPECT_NE(form->value(), start) << delta;
        EXPECT_EQ(table->value(), 0) << delta;
    }
    const QPointF at(table->width() / 2.0, table->height() / 2.0);
    // A horizontal delta of -120 over the same bar moves the table, so its value rises above 0.
    QWheelEvent sideways(at, table->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    QApplication::sendEvent(table, &sideways);
    EXPECT_GT(table->value(), 0);
}

// At every width of the form, with the form's own scroll bar and without, the MSEQ instrument table is as tall
// as its header, its rows and its reset buttons, wrapped captions included, and no taller.
TEST_F(ParameterViewTest, ATableShowsEveryRowAtEveryWidthOfTheForm)
{
    CParameterScrollArea area(nullptr);
    m_Set = std::make_unique<CParameters>();
    ASSERT_TRUE(m_Set->Load(QStringLiteral(ORV_SOURCE_DIR "/data/app/Plugins/Parameters/MSEQParameters.xml")));
    area.ShowParameters(m_Set.get());
    area.show();
    // The form's first Table is the instrument table.
    auto* table = area.widget()->findChild<Table*>();
    ASSERT_NE(table, nullptr);
    // The table's parent is a QScrollArea's viewport and the viewport's parent is the area itself,
    // so this grandparent cast finds the table's own scroll area.
    auto* tableArea = qobject_cast<QScrollArea*>(table->parentWidget()->parentWidget());
    ASSERT_NE(tableArea, nullptr);
    QSet<bool> bars;
    // Heights 300 and 3000 give the form with and without its own scroll bar; widths run from 240
    // to 1000 in steps of 20.
    for (const int height : {300, 3000}) {
        for (int width = 240; width <= 1000; width += 20) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(width).arg(height).toStdString());
            area.resize(width, height);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // RowsOutOfSight must report nothing at any size.
            EXPECT_EQ(RowsOutOfSight(table, tableArea->viewport()), QStringList());
            // The table must fill its viewport's height exactly, neither taller nor shorter.
            EXPECT_EQ(table->height(), tableArea->viewport()->height());
            // Records whether the table's sideways bar showed; across the sweep both states must
            // occur.
            bars.insert(tableArea->horizontalScrollBar()->isVisible());
        }
    }
    // Both with the table's sideways bar and without it.
    EXPECT_EQ(bars.size(), 2);
}

} // namespace
