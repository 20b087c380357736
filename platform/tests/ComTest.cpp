/*
 * Tests the COM layer: GUID text parsing and formatting, BSTR allocation, ComPtr reference
 * counting, and ProgID activation failure. The tests are independent, except that the activation
 * test points OMR_REGISTRY_FILE at a missing file so that the lookup cannot succeed.
 */
#include <gtest/gtest.h>

#include "omr/platform/Com.h"

namespace omr::com {
namespace {

TEST(Guid, ParsesAndFormatsTheRegistryForm) {
  // Lower-case hex digits are accepted, and formatting writes them back in upper case.
  const auto guid = parseGuid("{654636d5-7F01-4c28-A502-BF6D8425352D}");
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->data1, 0x654636D5u);
  EXPECT_EQ(guid->data2, 0x7F01u);
  EXPECT_EQ(guid->data4[0], 0xA5u);
  EXPECT_EQ(guid->data4[7], 0x2Du);
  EXPECT_EQ(formatGuid(*guid), "{654636D5-7F01-4C28-A502-BF6D8425352D}");
  // These cover: empty text, missing braces, one digit short, a wrong separator, and a non-hex
  // digit.
  for (const char* bad : {"", "654636D5-7F01-4C28-A502-BF6D8425352D", "{654636D5-7F01-4C28-A502-BF6D8425352}",
                          "{654636D5+7F01-4C28-A502-BF6D8425352D}", "{G54636D5-7F01-4C28-A502-BF6D8425352D}"}) {
    EXPECT_FALSE(parseGuid(bad)) << bad;
  }
}

TEST(Bstr, KeepsItsLengthAndEmbeddedZeros) {
  const char16_t text[] = u"ab\0cd";
  BSTR b = SysAllocStringLen(text, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 5u);
  // The embedded zero at index 2 does not shorten the length, and a terminator still follows the
  // five characters.
  EXPECT_EQ(b[5], 0);
  EXPECT_EQ(b[3], u'c');
  SysFreeString(b);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(Bstr, CarriesJapaneseTextBetweenUtf8AndUtf16) {
  const std::string name = "/home/先生/50問10択 ｽｷｬﾝ😀.jpg";
  Bstr owned(name);
  EXPECT_EQ(owned.utf8(), name);
  EXPECT_EQ(SysStringLen(owned.get()), 26u);  // the emoji takes a surrogate pair
  EXPECT_EQ(bstrToUtf8(nullptr), "");
}

struct Counted final : IUnknown {
  int references = 1;
  HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return static_cast<ULONG>(++references); }
  ULONG Release() override { return static_cast<ULONG>(--references); }
};

TEST(ComPtr, HoldsExactlyOneReference) {
  Counted object;
  {
    // attach adopts the count of 1 without AddRef, so the copy raises it to 2.
    ComPtr<Counted> first = ComPtr<Counted>::attach(&object);
    ComPtr<Counted> copy = first;
    EXPECT_EQ(object.references, 2);
    ComPtr<Counted> moved = std::move(copy);
    EXPECT_EQ(object.references, 2);
    first.reset();
    EXPECT_EQ(object.references, 1);
  }
  // Of the two remaining holders, first was already reset, so destroying moved takes the count
  // from 1 to 0.
  EXPECT_EQ(object.references, 0);
}

TEST(Activation, UnknownProgIdFailsWithAReason) {
  setenv("OMR_REGISTRY_FILE", "/nonexistent-folder/registry", 1);
  // A non-null sentinel shows that a failed call clears the out pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(createInstanceByProgId("No.Such.Class", IID_IUnknown, &object), CO_E_CLASSSTRING);
  EXPECT_EQ(object, nullptr);
  EXPECT_NE(lastActivationError().find("No.Such.Class"), std::string::npos);
}

}  // namespace
}  // namespace omr::com
