/*
 * modelNamed maps a name, in any case, to an AdapterModel. It takes short names, hyphenated names,
 * keywords and captions, and gives nullopt for an empty name, an unknown name or a name with extra
 * letters. For every model in adapterModels, shortName gives back a name that modelNamed maps to
 * that same model.
 */
#include "vtbus/model_names.h"

#include <gtest/gtest.h>

namespace vtbus {
namespace {

using adapters::AdapterModel;

// Scripts name models as the simulator does, or as the Message Center's command line does.
TEST(ModelNames, ShortNamesKeywordsAndCaptionsInAnyCase) {
  EXPECT_EQ(modelNamed("qx"), AdapterModel::VantorQX);
  EXPECT_EQ(modelNamed("VANTOR/QX"), AdapterModel::VantorQX);
  EXPECT_EQ(modelNamed("Vantor/QX"), AdapterModel::VantorQX);
  EXPECT_EQ(modelNamed("vantor"), AdapterModel::Vantor);
  EXPECT_EQ(modelNamed("VantorDLL/USB"), AdapterModel::VantorDU);
  EXPECT_EQ(modelNamed("vantor-du"), AdapterModel::VantorDU);
  EXPECT_EQ(modelNamed("VARIABLE"), AdapterModel::VarClk);
  EXPECT_EQ(modelNamed("Dorrit"), AdapterModel::Dorrit);
  EXPECT_EQ(modelNamed("ex"), std::nullopt);
  EXPECT_EQ(modelNamed(""), std::nullopt);
  EXPECT_EQ(modelNamed("qxx"), std::nullopt);
}

TEST(ModelNames, EveryModelHasOneShortName) {
  for (const adapters::AdapterModelInfo& info : adapters::adapterModels()) {
    const std::string_view name = shortName(info.Model);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(modelNamed(name), info.Model) << name;
  }
}

}  // namespace
}  // namespace vtbus
