#pragma once
// Our small in-process component layer: result codes, GUIDs, length-prefixed UTF-16 strings
// (BSTRs), reference-counted interfaces and class factories, and creation of a registered class
// by its ProgID. Components are shared libraries that export the four classic entry points and
// register themselves in the registry store under HKEY_CLASSES_ROOT.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace omr::com {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x8004F021u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

inline bool succeeded(HRESULT hr) { return hr >= 0; }

struct GUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
  friend bool operator==(const GUID&, const GUID&) = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hex digits of either case; braces required.
std::optional<GUID> parseGuid(std::string_view text);
// The registry form: braces, upper-case hex.
std::string formatGuid(const GUID& guid);
// For constants written in code; a malformed literal is a programming error and aborts.
GUID guidFromString(std::string_view text);

inline const GUID IID_IUnknown = guidFromString("{00000000-0000-0000-C000-000000000046}");
inline const GUID IID_IClassFactory = guidFromString("{00000001-0000-0000-C000-000000000046}");

// BSTR: a UTF-16 string with its byte length stored just before the first character and a
// terminating 0 after the last. nullptr is the empty string. The allocator and the one who
// receives a returned BSTR differ: whoever receives one owns it and frees it with SysFreeString.
using OLECHAR = char16_t;
using BSTR = OLECHAR*;

BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
void SysFreeString(BSTR text);
std::uint32_t SysStringLen(BSTR text);

// UTF-8 conveniences at the boundary.
BSTR allocBstrFromUtf8(std::string_view utf8);
std::string bstrToUtf8(BSTR text);  // nullptr gives ""

// Owns one BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::string_view utf8) : m_text(allocBstrFromUtf8(utf8)) {}
  static Bstr attach(BSTR text) {
    Bstr owned;
    owned.m_text = text;
    return owned;
  }
  Bstr(Bstr&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    std::swap(m_text, other.m_text);
    return *this;
  }
  ~Bstr() { SysFreeString(m_text); }

  BSTR get() const { return m_text; }
  // For out parameters: frees the current text and hands out the slot.
  BSTR* out() {
    SysFreeString(std::exchange(m_text, nullptr));
    return &m_text;
  }
  std::string utf8() const { return bstrToUtf8(m_text); }

 private:
  BSTR m_text = nullptr;
};

struct IUnknown {
  virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Holds one reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr& other) : m_ptr(other.m_ptr) {
    if (m_ptr) m_ptr->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_ptr, other.m_ptr);
    return *this;
  }
  ~ComPtr() {
    if (m_ptr) m_ptr->Release();
  }
  static ComPtr attach(T* ptr) {
    ComPtr held;
    held.m_ptr = ptr;
    return held;
  }

  T* get() const { return m_ptr; }
  T* operator->() const { return m_ptr; }
  T& operator*() const { return *m_ptr; }
  explicit operator bool() const { return m_ptr != nullptr; }
  // For out parameters of QueryInterface-style calls.
  void** outVoid() {
    reset();
    return reinterpret_cast<void**>(&m_ptr);
  }
  void reset() {
    if (m_ptr) std::exchange(m_ptr, nullptr)->Release();
  }

 private:
  T* m_ptr = nullptr;
};

// Module-wide count of live objects and server locks, for DllCanUnloadNow.
class ModuleLock {
 public:
  static void add() { s_count.fetch_add(1); }
  static void remove() { s_count.fetch_sub(1); }
  static bool idle() { return s_count.load() == 0; }

 private:
  static inline std::atomic<long> s_count{0};
};

// The four exports of a component library.
using DllGetClassObjectFn = HRESULT (*)(const GUID& clsid, const GUID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// What a component's self-registration writes under HKEY_CLASSES_ROOT.
struct ClassRegistration {
  GUID clsid;
  std::string description;               // default value of the class and ProgID keys
  std::string progId;                    // e.g. "Vendor.Class.1"
  std::string versionIndependentProgId;  // e.g. "Vendor.Class"
  std::string threadingModel;            // e.g. "Both"
  std::string modulePath;                // the library's file
  std::optional<GUID> typeLibrary;
  std::string typeLibraryVersion;      // e.g. "2.6"
  std::string typeLibraryDescription;  // e.g. "Library 2.6"
};

HRESULT registerClass(const ClassRegistration& registration);
// Removes the class's CLSID key, its ProgID keys and its type library key; never the CLSID root.
HRESULT unregisterClass(const ClassRegistration& registration);

// The file of the shared library that holds the given address (the caller's own module path).
std::string modulePathOf(const void* addressInModule);

// ProgID -> CLSID -> InprocServer32 path (all in the registry store) -> load the library ->
// DllGetClassObject -> IClassFactory::CreateInstance. A loaded library stays loaded.
HRESULT CLSIDFromProgID(std::string_view progId, GUID* clsid);
HRESULT CoCreateInstance(const GUID& clsid, const GUID& iid, void** object);
HRESULT createInstanceByProgId(std::string_view progId, const GUID& iid, void** object);

// Text of the last failure of the calling thread's activation (which key was missing, dlerror()).
std::string lastActivationError();

}  // namespace omr::com
