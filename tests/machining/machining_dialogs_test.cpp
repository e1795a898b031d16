// The wire setup and operation dialogs as the core lays them out: the
// enabling rules of the profile dialog, the wrapping spins, the material
// table and what OK hands on.

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/message_table.h"
#include "base/recording_host.h"
#include "base/registry_values.h"
#include "commands/machining/dlg_destruct.h"
#include "commands/dlg_fields.h"
#include "commands/machining/dlg_profile.h"
#include "commands/machining/dlg_wire_setup.h"
#include "machining/wire_materials.h"
#include "test_env.h"
#include "workspace/machining_work.h"

namespace zk {
namespace {

// Looks the name up as a field first, then as an option. An unknown name fails the test and reads
// as disabled.
bool Enabled(DialogModel& m, const std::string& name) {
  if (const DialogField* f = m.field(name)) return f->enabled;
  if (const DialogOption* o = m.option(name)) return o->enabled;
  ADD_FAILURE() << "no control " << name;
  return false;
}

// Works like a radio click: every option in the same group is unchecked, then this one is checked.
// Only after that is the dialog told through toggled, so the enabling rules see the new choice.
void Click(ProfileDialog& d, DialogModel& m, const std::string& name) {
  DialogOption* o = m.option(name);
  ASSERT_NE(o, nullptr) << name;
  for (DialogOption& other : m.options)
    if (other.group == o->group) other.checked = false;
  o->checked = true;
  d.toggled(m, name);
}

TEST(ProfileDialog, CompensationAndEntryStyleGovernTheBoxes) {
  MessageTable texts;
  ProfileDialog d;
  // The dialog opens with Radius entry and a compensation other than Off chosen.
  DialogModel m = d.model(texts, nullptr, "", true);
  // Radius entry: every lead box can be typed into; None is for compensation Off only.
  EXPECT_TRUE(Enabled(m, "txtData(8)"));
  EXPECT_TRUE(Enabled(m, "txtData(2)"));
  EXPECT_TRUE(Enabled(m, "txtData(7)"));
  EXPECT_FALSE(Enabled(m, "optEntry(0)"));

  Click(d, m, "optEntry(2)");  // Line: only the line length
  EXPECT_FALSE(Enabled(m, "txtData(8)"));
  EXPECT_FALSE(Enabled(m, "txtData(2)"));
  EXPECT_TRUE(Enabled(m, "txtData(7)"));

  Click(d, m, "optComp(0)");  // Off: entry None, no edge allowance, no corners, no leads
  EXPECT_TRUE(OptionChecked(m, "optEntry(0)"));
  for (const char* off : {"optEntry(1)", "optEntry(2)", "optCorner(0)", "optCorner(1)", "txtData(6)", "txtData(7)",
                          "txtData(8)"})
    EXPECT_FALSE(Enabled(m, off)) << off;

  Click(d, m, "optComp(2)");  // Right: the Line chosen before comes back
  EXPECT_TRUE(OptionChecked(m, "optEntry(2)"));
  EXPECT_TRUE(Enabled(m, "txtData(6)"));
  EXPECT_TRUE(Enabled(m, "optCorner(0)"));
  EXPECT_FALSE(Enabled(m, "optEntry(0)"));
}

TEST(ProfileDialog, OkHandsTheBoxesAndThePanelOn) {
  MessageTable texts;
  ProfileDialog d;
  DialogModel m = d.model(texts, nullptr, "job.pst [Start]", true);
  EXPECT_EQ(m.caption, "job.pst [Start]");
  // Boxes accept arithmetic, so "2/4" is read as 0.5 and the box is rewritten with the value.
  m.field("txtData(8)")->text = "2/4";
  m.field("txtData(2)")->text = "1";
  m.field("txtData(6)")->text = "0.01";
  m.field("txtData(4)")->text = "DIE 7 rev B";
  m.field("HomeX")->text = "-5";
  MachiningWork panel;
  // The panel's tool number becomes the offset number, and the wire diameter comes from the
  // registry values.
  panel.toolNumber = "3";
  panel.programNumber = 12;
  RegistryValues reg;
  reg.diameter = "0.25";
  reg.feedrate = "4";
  reg.spindle = "7";
  ProfileBoxes b;
  ASSERT_TRUE(d.accept(m, panel, reg, b, {}));
  EXPECT_DOUBLE_EQ(b.entryRadius, 0.5);
  EXPECT_EQ(m.field("txtData(8)")->text, "0.5");  // the evaluated form shows
  EXPECT_DOUBLE_EQ(b.edgeAllowance, 0.01);
  EXPECT_DOUBLE_EQ(b.offsetNumber, 3);
  EXPECT_DOUBLE_EQ(b.wireDiameter, 0.25);
  EXPECT_DOUBLE_EQ(b.programNumber, 12);
  EXPECT_DOUBLE_EQ(b.homeX, -5);
  EXPECT_EQ(b.comment, "DIE 7 rev B");

  // A box that cannot be read makes accept fail and calls the error callback once.
  m.field("txtData(1)")->text = "abc";
  int errors = 0;
  EXPECT_FALSE(d.accept(m, panel, reg, b, [&](int) { ++errors; }));
  EXPECT_EQ(errors, 1);
}

// The pass table: filled rows in order, empty boxes standing for the panel's
// values (the offset number counting up from the panel's), and the tab.
TEST(ProfileDialog, OkReadsThePassTableAndTheTab) {
  MessageTable texts;
  ProfileDialog d;
  DialogModel m = d.model(texts, nullptr, "", true);
  MachiningWork panel;
  panel.toolNumber = "3";
  RegistryValues reg;
  reg.diameter = "0.25";
  reg.feedrate = "4";
  reg.spindle = "7";
  // Shown as a table: a heading row, then a row a pass whose every box is
  // a control of the dialog.
  std::vector<const DialogRow*> table;
  for (const DialogRow& r : m.rows)
    if (r.table) table.push_back(&r);
  ASSERT_EQ(table.size(), 9u) << "headings, the rough and seven skims";
  EXPECT_EQ(table[0]->headings.size(), 4u);
  EXPECT_EQ(table[1]->label, "Rough");
  EXPECT_EQ(table[8]->label, "Skim 7");
  for (size_t i = 1; i < table.size(); ++i)
    for (const std::string& name : table[i]->controls)
      EXPECT_TRUE(m.field(name) || m.option(name)) << name;

  ProfileBoxes b;
  ASSERT_TRUE(d.accept(m, panel, reg, b, {}));
  EXPECT_TRUE(d.passes.empty()) << "an empty rough row: one pass, from the edge allowance box";
  EXPECT_EQ(d.tab.length, 0);

  // Row 3 holds "0", which is filled and so counts as a pass. Row 1 is empty and is skipped.
  m.field("txtPass(0)")->text = "0.1";
  m.field("txtPassE(0)")->text = "21";
  m.field("txtPass(2)")->text = "0.02";  // row 1 left empty: not cut
  m.field("txtPassD(2)")->text = "9";
  m.field("txtPassF(2)")->text = "2*3";
  m.option("chkPassReverse(2)")->checked = true;
  m.field("txtPass(3)")->text = "0";
  m.field("txtTabLength")->text = "1.5";
  ASSERT_TRUE(d.accept(m, panel, reg, b, {}));
  const struct {
    double allowance, d, e, feed;
    bool reverse;
  } want[] = {{0.1, 3, 21, 4, false}, {0.02, 9, 7, 6, true}, {0, 5, 7, 4, false}};
  ASSERT_EQ(d.passes.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(d.passes[k].edgeAllowance, want[k].allowance) << k;
    EXPECT_DOUBLE_EQ(d.passes[k].offsetNumber, want[k].d) << k;
    EXPECT_DOUBLE_EQ(d.passes[k].generatorRegister, want[k].e) << k;
    EXPECT_DOUBLE_EQ(d.passes[k].feed, want[k].feed) << k;
    EXPECT_EQ(d.passes[k].reverse, want[k].reverse) << k;
  }
  EXPECT_DOUBLE_EQ(d.tab.length, 1.5);
  EXPECT_FALSE(d.tab.at) << "no point: on the longest line";

  // Giving a tab point makes tab.at set.
  m.field("txtTabX")->text = "5";
  m.field("txtTabY")->text = "-1";
  ASSERT_TRUE(d.accept(m, panel, reg, b, {}));
  ASSERT_TRUE(d.tab.at);
  EXPECT_DOUBLE_EQ(d.tab.at->x, 5);
  EXPECT_DOUBLE_EQ(d.tab.at->y, -1);

  // A bad box in a later row still fails the whole accept.
  m.field("txtPassD(3)")->text = "x";
  int errors = 0;
  EXPECT_FALSE(d.accept(m, panel, reg, b, [&](int) { ++errors; }));
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(m.focus, "txtPassD(3)") << "the typing goes where the fault is";
}

TEST(DialogSpin, StepsWrapPastEitherEnd) {
  struct Case {
    double min, max, step;
    const char* pattern;
    const char* text;
    bool up;
    const char* expected;
  } cases[] = {
      {1, 99, 1, "", "99", true, "1"},        {1, 99, 1, "", "1", false, "99"},
      {0.1, 10, 0.1, "", "10", true, "0.1"},  {0.1, 10, 0.1, "", "0.1", false, "10"},
      {0.1, 10, 0.1, "", "0.2", true, "0.3"},  // no 0.30000000000000004
      {0.01, 1, 0.01, "#####.###", "1", true, ".01"},
      {1, 99, 1, "#####.#", "7", true, "8"},
  };
  // The spin range, step and display pattern are set on a bare field. SpinStep returns the new
  // text and wraps past either end: 99 up gives 1, and 0.1 down gives 10. The "#####.###" pattern
  // writes ".01" with no leading zero.
  for (const Case& c : cases) {
    DialogField f("x", "");
    f.text = c.text;
    f.spin = {c.min, c.max, c.step, c.pattern};
    EXPECT_EQ(SpinStep(f, c.up), c.expected) << c.text << (c.up ? " up" : " down");
  }
}

class WireSetupTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // The ini file lives in the test's temporary folder, so the material table starts from its
  // defaults in every test.
  IniFile ini{dir.file("Zelkora V5.ini")};
  MessageTable texts;
  RecordingHost host;
  MachiningWork panel;
  RegistryValues reg;
};

TEST_F(WireSetupTest, OkWritesThePanelAndTheMaterialEntryInUse) {
  // The tool in use, 2, picks which entry of the material is written and read back.
  reg.wireToolInUse = 2;
  DialogModel m = WireSetupDialog::Model(texts, panel, reg, &ini);
  ASSERT_EQ(m.choices.size(), 1u);
  EXPECT_EQ(m.choices[0].items, (std::vector<std::string>{"Brass", "Coated Brass"}));
  m.field("Text1(0)")->text = "4";
  m.field("Text1(1)")->text = "2.5";
  m.field("Text1(2)")->text = "12";
  m.field("Text1(3)")->text = "0.25";
  m.field("Text1(6)")->text = "3";
  ASSERT_TRUE(WireSetupDialog::Accept(m, panel, reg, &ini, {}));
  EXPECT_EQ(panel.toolNumber, "4");
  EXPECT_EQ(reg.feedrate, "2.5");
  EXPECT_EQ(reg.spindle, "12");
  EXPECT_EQ(reg.diameter, ".25");  // shown with "#####.###"
  EXPECT_DOUBLE_EQ(reg.extraZ, 3);
  const MaterialEntry e = ReadMaterialEntry(ini, "Brass", 2);
  EXPECT_EQ(e.tool, "4");
  EXPECT_EQ(e.feed, "2.5");
  EXPECT_EQ(e.diameter, ".25");

  // Opened again, the stored entry fills the boxes even after the panel changed.
  panel.toolNumber = "9";
  DialogModel again = WireSetupDialog::Model(texts, panel, reg, &ini);
  EXPECT_EQ(again.field("Text1(0)")->text, "4");
}

TEST_F(WireSetupTest, AddAndDeleteMaterials) {
  DialogModel m = WireSetupDialog::Model(texts, panel, reg, &ini);
  m.choice("cboMaterial")->text = "Carbide";
  // After Add the button is disabled and the typed name joins the stored list.
  WireSetupDialog::Button(m, "cmdAdd", &ini, reg, host, texts);
  EXPECT_FALSE(m.button("cmdAdd")->enabled);
  EXPECT_EQ(MaterialNames(ini), (std::vector<std::string>{"Brass", "Coated Brass", "Carbide"}))
      << "the materials shown before stay listed";
  // An entry is stored for Carbide so that the No branch can be seen to keep its values.
  WriteMaterialEntry(ini, "Carbide", 1, {"5", "1.5", "3", "0.2", {}});

  // "No" keeps the material with its values.
  host.queueAnswer(mb::AnsNo);
  WireSetupDialog::Button(m, "cmdDelete", &ini, reg, host, texts);
  EXPECT_EQ(ReadMaterialEntry(ini, "Carbide", 1).tool, "5");
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, "Remove Material [Carbide]? from list");
  EXPECT_EQ(host.messages.back().title, "Delete Material");

  host.queueAnswer(mb::AnsYes);
  // Yes clears the stored entry, which now reads back with an empty tool, and removes the name
  // from the list.
  WireSetupDialog::Button(m, "cmdDelete", &ini, reg, host, texts);
  EXPECT_EQ(ReadMaterialEntry(ini, "Carbide", 1).tool, "");
  EXPECT_EQ(MaterialNames(ini), (std::vector<std::string>{"Brass", "Coated Brass"}));
}

TEST(DestructDialog, OkFillsTheDestructParameters) {
  MessageTable texts;
  DestructDialog d;
  DialogModel m = d.model(texts, nullptr, "", true);
  EXPECT_EQ(m.field("txtData(9)")->text, "100");  // stepover: the whole wire
  // The stepover is typed as a percentage and handed on as the fraction 0.25.
  m.field("txtData(9)")->text = "25";
  m.field("txtData(10)")->text = "90";
  // The options are set directly, without toggled, so only the checked flags matter here.
  m.options[1].checked = true;  // Conventional Cut
  m.options[0].checked = false;
  MachiningWork panel;
  panel.toolNumber = "0";
  RegistryValues reg;
  reg.diameter = "0.3";
  DestructSetup s;
  ASSERT_TRUE(d.accept(m, panel, reg, s, {}));
  EXPECT_DOUBLE_EQ(s.run.stepoverFraction, 0.25);
  EXPECT_DOUBLE_EQ(s.run.pocketingAngle, 90);
  EXPECT_EQ(s.run.kindText, "10");
  EXPECT_TRUE(s.run.destruct);
  EXPECT_DOUBLE_EQ(s.params.compensation, kCompensationRight);
  // A tool number of 0 is handed on as offset 1.
  EXPECT_DOUBLE_EQ(s.params.offsetNumber, 1);  // 0 counts as 1
  EXPECT_DOUBLE_EQ(s.params.exitRadius, 0.000001);
}

}  // namespace
}  // namespace zk
