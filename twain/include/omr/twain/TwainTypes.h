#pragma once
// The scanner protocol as the capture program speaks it to our source manager: identity records,
// the triplet constants, return and condition codes, one-value containers, the user-interface
// record, the native-transfer bitmap and the single entry point. Only what the capture session
// uses is here; numbers follow the protocol (1.7) so that a session written against it reads the
// same. The records keep their natural alignment (no packing): nothing outside this system reads
// them, and a packed record's members could not be bound to references.
//
// How it fits together on this system:
//  - The source manager is a shared library (kSourceManagerLibrary) exporting one C function,
//    DSM_Entry (kSourceManagerEntryName). A program finds it with findSourceManager()
//    (SourceManagerPath.h), dlopen()s it and takes the entry with dlsym().
//  - Window handles are the plain numbers of omr::platform::WindowHandle (WindowMessages.h).
//    MSG_OPENDSM takes a pointer to the program's window handle; TW_USERINTERFACE::hParent is
//    one too.
//  - "Movable global memory" (TW_HANDLE) is a block from std::malloc: twHandleAlloc/Lock/Unlock/
//    Free below. Whoever receives a page's bitmap handle owns it and frees it with twHandleFree.
//  - Events of an enabled source (transfer ready, close request) are announced by sending
//    TWM_SOURCEEVENT to the parent window with omr::platform::SendMessage. That send may come from
//    any thread (the source's worker, or the UI thread when its dialog closes), never from inside a
//    DSM_Entry call. The window's handler must only queue the message (as PostMessage would) and
//    return; the program's event loop later passes it to DG_CONTROL / DAT_EVENT / MSG_PROCESSEVENT
//    in a TW_EVENT whose pEvent points to a TW_MSG. The source answers TWRC_DSEVENT with
//    TWMessage = MSG_XFERREADY, MSG_CLOSEDSREQ or MSG_NULL; any other message is TWRC_NOTDSEVENT.
//  - Pages are scanned (or read) on the source's own worker thread, ahead of the transfers, and
//    handed over in order. DAT_IMAGENATIVEXFER / MSG_GET and DAT_PENDINGXFERS / MSG_ENDXFER wait
//    for the worker when the next page is not ready yet, so a program that must stay responsive
//    runs its transfer loop off the UI thread. DSM_Entry may be called from any thread; calls are
//    serialised inside.

#include <cstdint>
#include <cstdlib>

// The protocol's own names, at global scope as the protocol defines them.

using TW_INT8 = std::int8_t;
using TW_INT16 = std::int16_t;
using TW_INT32 = std::int32_t;
using TW_UINT8 = std::uint8_t;
using TW_UINT16 = std::uint16_t;
using TW_UINT32 = std::uint32_t;
using TW_BOOL = std::uint16_t;
using TW_HANDLE = void*;
using TW_MEMREF = void*;
using TW_HWND = std::int32_t;  // an omr::platform::WindowHandle; 0 is no window

struct TW_FIX32 {
  TW_INT16 Whole;
  TW_UINT16 Frac;  // 1/65536 units
};

// Texts are NUL-terminated, at most 33 characters (the protocol's 32, kept even for alignment).
struct TW_VERSION {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  char Info[34];
};

struct TW_IDENTITY {
  TW_UINT32 Id;  // given by the source manager; 0 in a source identity asks for the default source
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  char Manufacturer[34];
  char ProductFamily[34];
  char ProductName[34];  // a source is found by this name when its Id is 0
};

struct TW_USERINTERFACE {
  TW_BOOL ShowUI;
  TW_BOOL ModalUI;
  TW_HWND hParent;
};

// A capability request: the container is a TW_HANDLE holding a TW_ONEVALUE. For MSG_GET the
// source allocates the container (the caller frees it); for MSG_SET the caller does.
struct TW_CAPABILITY {
  TW_UINT16 Cap;
  TW_UINT16 ConType;
  TW_HANDLE hContainer;
};

struct TW_ONEVALUE {
  TW_UINT16 ItemType;
  TW_UINT32 Item;  // BOOL, UINT16 and FIX32 values live in these 32 bits
};

// The window message a TW_EVENT carries.
struct TW_MSG {
  TW_HWND hwnd;
  TW_UINT32 message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

struct TW_EVENT {
  TW_MEMREF pEvent;      // a TW_MSG*
  TW_UINT16 TWMessage;  // out: MSG_XFERREADY, MSG_CLOSEDSREQ, MSG_CLOSEDSOK or MSG_NULL
};

struct TW_PENDINGXFERS {
  TW_UINT16 Count;  // pages that certainly follow; 0 when the batch is over
  TW_UINT32 Reserved;
};

struct TW_STATUS {
  TW_UINT16 ConditionCode;
  TW_UINT16 Reserved;
};

// Data groups.
inline constexpr TW_UINT32 DG_CONTROL = 0x0001;
inline constexpr TW_UINT32 DG_IMAGE = 0x0002;

// Data argument types.
inline constexpr TW_UINT16 DAT_NULL = 0x0000;
inline constexpr TW_UINT16 DAT_CAPABILITY = 0x0001;
inline constexpr TW_UINT16 DAT_EVENT = 0x0002;
inline constexpr TW_UINT16 DAT_IDENTITY = 0x0003;
inline constexpr TW_UINT16 DAT_PARENT = 0x0004;
inline constexpr TW_UINT16 DAT_PENDINGXFERS = 0x0005;
inline constexpr TW_UINT16 DAT_STATUS = 0x0008;
inline constexpr TW_UINT16 DAT_USERINTERFACE = 0x0009;
inline constexpr TW_UINT16 DAT_IMAGENATIVEXFER = 0x0104;

// Messages.
inline constexpr TW_UINT16 MSG_NULL = 0x0000;
inline constexpr TW_UINT16 MSG_GET = 0x0001;
inline constexpr TW_UINT16 MSG_GETCURRENT = 0x0002;
inline constexpr TW_UINT16 MSG_GETDEFAULT = 0x0003;
inline constexpr TW_UINT16 MSG_GETFIRST = 0x0004;
inline constexpr TW_UINT16 MSG_GETNEXT = 0x0005;
inline constexpr TW_UINT16 MSG_SET = 0x0006;
inline constexpr TW_UINT16 MSG_RESET = 0x0007;
inline constexpr TW_UINT16 MSG_XFERREADY = 0x0101;
inline constexpr TW_UINT16 MSG_CLOSEDSREQ = 0x0102;
inline constexpr TW_UINT16 MSG_CLOSEDSOK = 0x0103;
inline constexpr TW_UINT16 MSG_OPENDSM = 0x0301;
inline constexpr TW_UINT16 MSG_CLOSEDSM = 0x0302;
inline constexpr TW_UINT16 MSG_OPENDS = 0x0401;
inline constexpr TW_UINT16 MSG_CLOSEDS = 0x0402;
inline constexpr TW_UINT16 MSG_USERSELECT = 0x0403;
inline constexpr TW_UINT16 MSG_DISABLEDS = 0x0501;
inline constexpr TW_UINT16 MSG_ENABLEDS = 0x0502;
inline constexpr TW_UINT16 MSG_PROCESSEVENT = 0x0601;
inline constexpr TW_UINT16 MSG_ENDXFER = 0x0701;

// Return codes.
inline constexpr TW_UINT16 TWRC_SUCCESS = 0;
inline constexpr TW_UINT16 TWRC_FAILURE = 1;  // DAT_STATUS / MSG_GET tells the condition code
inline constexpr TW_UINT16 TWRC_CHECKSTATUS = 2;
inline constexpr TW_UINT16 TWRC_CANCEL = 3;
inline constexpr TW_UINT16 TWRC_DSEVENT = 4;
inline constexpr TW_UINT16 TWRC_NOTDSEVENT = 5;
inline constexpr TW_UINT16 TWRC_XFERDONE = 6;
inline constexpr TW_UINT16 TWRC_ENDOFLIST = 7;

// Condition codes.
inline constexpr TW_UINT16 TWCC_SUCCESS = 0;
inline constexpr TW_UINT16 TWCC_BUMMER = 1;  // failure of an unknown kind
inline constexpr TW_UINT16 TWCC_LOWMEMORY = 2;
inline constexpr TW_UINT16 TWCC_NODS = 3;  // no such source
inline constexpr TW_UINT16 TWCC_MAXCONNECTIONS = 4;
inline constexpr TW_UINT16 TWCC_OPERATIONERROR = 5;
inline constexpr TW_UINT16 TWCC_BADCAP = 6;
inline constexpr TW_UINT16 TWCC_BADPROTOCOL = 9;
inline constexpr TW_UINT16 TWCC_BADVALUE = 10;
inline constexpr TW_UINT16 TWCC_SEQERROR = 11;  // the triplet is not allowed in this state
inline constexpr TW_UINT16 TWCC_BADDEST = 12;
inline constexpr TW_UINT16 TWCC_CAPUNSUPPORTED = 13;

// Capabilities.
inline constexpr TW_UINT16 CAP_XFERCOUNT = 0x0001;
inline constexpr TW_UINT16 ICAP_PIXELTYPE = 0x0101;
inline constexpr TW_UINT16 ICAP_XFERMECH = 0x0103;
inline constexpr TW_UINT16 CAP_FEEDERENABLED = 0x1002;
inline constexpr TW_UINT16 CAP_FEEDERLOADED = 0x1003;
inline constexpr TW_UINT16 CAP_AUTOFEED = 0x1007;
inline constexpr TW_UINT16 ICAP_XRESOLUTION = 0x1118;
inline constexpr TW_UINT16 ICAP_YRESOLUTION = 0x1119;

// Container types and item types.
inline constexpr TW_UINT16 TWON_ONEVALUE = 5;
inline constexpr TW_UINT16 TWTY_INT8 = 0x0000;
inline constexpr TW_UINT16 TWTY_INT16 = 0x0001;
inline constexpr TW_UINT16 TWTY_INT32 = 0x0002;
inline constexpr TW_UINT16 TWTY_UINT8 = 0x0003;
inline constexpr TW_UINT16 TWTY_UINT16 = 0x0004;
inline constexpr TW_UINT16 TWTY_UINT32 = 0x0005;
inline constexpr TW_UINT16 TWTY_BOOL = 0x0006;
inline constexpr TW_UINT16 TWTY_FIX32 = 0x0007;

// Capability values.
inline constexpr TW_UINT16 TWSX_NATIVE = 0;  // ICAP_XFERMECH
inline constexpr TW_UINT16 TWPT_BW = 0;      // ICAP_PIXELTYPE
inline constexpr TW_UINT16 TWPT_GRAY = 1;
inline constexpr TW_UINT16 TWPT_RGB = 2;

// Supported groups of an identity: control and image.
inline constexpr TW_UINT32 DG_CONTROL_AND_IMAGE = DG_CONTROL | DG_IMAGE;

// The message a source sends to the parent window to announce an event (see the top of the file).
inline constexpr TW_UINT32 TWM_SOURCEEVENT = 0x8054;

// The single entry point of the source manager. pOrigin is the program's identity (its Id is
// assigned by MSG_OPENDSM); pDest is the source's identity for triplets meant for a source and
// nullptr for those meant for the manager (DAT_PARENT, DAT_IDENTITY, DAT_STATUS of the manager).
extern "C" {
using DSMENTRYPROC = TW_UINT16 (*)(TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 DG,
                                   TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData);
}

inline constexpr const char* kSourceManagerEntryName = "DSM_Entry";
// The library's file name, for a program's text table.
inline constexpr const char* kSourceManagerLibrary = "libomrtwain.so";

// Movable global memory: a handle is the block itself.
inline TW_HANDLE twHandleAlloc(std::size_t bytes) { return std::calloc(bytes == 0 ? 1 : bytes, 1); }
inline void* twHandleLock(TW_HANDLE handle) { return handle; }
inline void twHandleUnlock(TW_HANDLE) {}
inline void twHandleFree(TW_HANDLE handle) { std::free(handle); }

// The native transfer's page: a device-independent bitmap in one TW_HANDLE, laid out as on
// Windows: this 40-byte header, then biClrUsed colour-table entries (TW_RGBQUAD; 2 for black and
// white, 256 for grey, none for colour), then the rows bottom-up, each padded to 4 bytes.
// Colour pages are 24-bit BGR, grey pages 8-bit with a grey ramp, black-and-white pages 1-bit.
struct TW_BITMAPINFOHEADER {
  TW_UINT32 biSize;  // 40
  TW_INT32 biWidth;
  TW_INT32 biHeight;  // positive: rows bottom-up
  TW_UINT16 biPlanes;
  TW_UINT16 biBitCount;  // 1, 8 or 24
  TW_UINT32 biCompression;  // 0: none
  TW_UINT32 biSizeImage;
  TW_INT32 biXPelsPerMeter;  // the page's resolution; 0 when unknown
  TW_INT32 biYPelsPerMeter;
  TW_UINT32 biClrUsed;
  TW_UINT32 biClrImportant;
};
struct TW_RGBQUAD {
  TW_UINT8 rgbBlue;
  TW_UINT8 rgbGreen;
  TW_UINT8 rgbRed;
  TW_UINT8 rgbReserved;
};
static_assert(sizeof(TW_BITMAPINFOHEADER) == 40);
