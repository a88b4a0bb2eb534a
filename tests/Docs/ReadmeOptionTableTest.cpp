// The README's option table against the program's own option list: every option the command line takes has its
// row, and every row names an option it takes.
#include "Core/CCommandLine.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The options of the README's table, as the program spells them: "/profile=" of "`/profile=NAME`", "/help".
QStringList TableOptions()
{
    QFile readme(QStringLiteral(ORV_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    QStringList options;
    const int header = int(lines.indexOf(QStringLiteral("| option | meaning |")));
    if (header < 0)
        return options;
    const QRegularExpression row(QStringLiteral("^\\| `(/[a-z]+=?)[^`]*` \\|"));
    for (int i = header + 2; i < lines.size() && lines.at(i).startsWith(QLatin1Char('|')); ++i) {
        const QRegularExpressionMatch match = row.match(lines.at(i));
        options.append(match.hasMatch() ? match.captured(1) : lines.at(i));
    }
    return options;
}

TEST(ReadmeOptionTable, NamesEveryOptionTheCommandLineTakesAndNoOther)
{
    const QStringList table = TableOptions();
    ASSERT_FALSE(table.isEmpty()) << "README.md has no table under \"| option | meaning |\"";
    QStringList program;
    for (int i = 0; i < CCommandLine::OptionCount(); ++i)
        program.append(QLatin1Char('/') + QString::fromLatin1(CCommandLine::Options()[i].text));
    for (const QString& option : program)
        EXPECT_TRUE(table.contains(option)) << "README.md's option table has no row for " << option.toStdString();
    for (const QString& option : table)
        EXPECT_TRUE(program.contains(option))
            << "README.md's option table names " << option.toStdString() << ", which the command line does not take";
    QStringList once = table;
    EXPECT_EQ(once.removeDuplicates(), 0) << "an option has two rows";
}

} // namespace
