; The Windows installer: puts BELMORA into the design programs' directory, registers the
; catalogue types, adds Start-menu entries and an uninstaller that removes exactly what it put
; there. Made by scripts/windows.sh with makensis:
;   makensis -DVERSION=2.09 -DVERSION_NUMBERS=2.9.0.0 -DSIZE_KB=<size> -DOUTFILE=<exe> belmora.nsi
; with files.nsh beside it (makensis -X"!addincludedir <dir>"), written by the same script from
; the folder it packs: the macros InstallFiles and RemoveFiles, the folder's files one by one,
; so that the uninstaller never removes a catalogue, a listing or anything it did not install.
; Silent: BELMORA-setup.exe /S /D=C:\Path\To\Programs (/D last, without quotes).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include files.nsh

!define PRODUCT "BELMORA"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BELMORA"
!define SETTINGS_KEY "Software\BELMORA"
!define UNINSTALLER "Avinstallera BELMORA.exe"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An upgrade goes where the last version went.
InstallDirRegKey HKLM "${SETTINGS_KEY}" "InstallDir"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1053 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1053 "FileDescription" "Installationsprogram för ${PRODUCT}"
VIAddVersionKey /LANG=1053 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1053 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1053 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=1053 "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "belmora.ico"
!define MUI_UNICON "belmora.ico"
!define MUI_ABORTWARNING

!define MUI_DIRECTORYPAGE_TEXT_TOP "BELMORA installeras i beräkningsprogrammens mapp, den som har DUNKALP, QUERSOLT, PEMBRIK eller HOSKELD (Dunkalp.exe, Quersolt.exe, Pembrik.exe, Hoskeld.exe) och deras materialkataloger. Beräkningsprogrammen läser katalogerna bara där."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Beräkningsprogrammens mapp"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckProgramDirectory
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Swedish"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "BELMORA ${VERSION} kräver 64-bitars Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; A folder without any design program is most likely a mistake, but not always one (a new
; office, the programs installed afterwards): a warning, never a refusal.
Function CheckProgramDirectory
  ${If} ${FileExists} "$INSTDIR\Dunkalp.exe"
  ${OrIf} ${FileExists} "$INSTDIR\Quersolt.exe"
  ${OrIf} ${FileExists} "$INSTDIR\Pembrik.exe"
  ${OrIf} ${FileExists} "$INSTDIR\Hoskeld.exe"
    Return
  ${EndIf}
  MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
    "Mappen $INSTDIR har inget av beräkningsprogrammen (Dunkalp.exe, Quersolt.exe, Pembrik.exe, Hoskeld.exe).$\r$\rBeräkningsprogrammen läser bara katalogerna i sin egen mapp. Installera ändå här?" \
    /SD IDYES IDYES done
  Abort
  done:
FunctionEnd

; One catalogue type: its class (icon, name, the editor opening it) and the extension naming it.
; An extension that another program had is given back to it by the uninstaller.
!macro RegisterType EXTENSION DESCRIPTION
  WriteRegStr HKLM "Software\Classes\BELMORA${EXTENSION}" "" "${DESCRIPTION}"
  WriteRegStr HKLM "Software\Classes\BELMORA${EXTENSION}\DefaultIcon" "" "$INSTDIR\belmora.exe,0"
  WriteRegStr HKLM "Software\Classes\BELMORA${EXTENSION}\shell\open\command" "" '"$INSTDIR\belmora.exe" "%1"'
  ReadRegStr $0 HKLM "Software\Classes\${EXTENSION}" ""
  ${If} $0 != ""
  ${AndIf} $0 != "BELMORA${EXTENSION}"
    WriteRegStr HKLM "Software\Classes\${EXTENSION}" "BELMORA.tidigare" "$0"
  ${EndIf}
  WriteRegStr HKLM "Software\Classes\${EXTENSION}" "" "BELMORA${EXTENSION}"
  WriteRegStr HKLM "Software\Classes\${EXTENSION}\OpenWithProgids" "BELMORA${EXTENSION}" ""
!macroend

!macro UnregisterType EXTENSION
  DeleteRegKey HKLM "Software\Classes\BELMORA${EXTENSION}"
  DeleteRegValue HKLM "Software\Classes\${EXTENSION}\OpenWithProgids" "BELMORA${EXTENSION}"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKLM "Software\Classes\${EXTENSION}" ""
  ${If} $0 == "BELMORA${EXTENSION}"
    ReadRegStr $1 HKLM "Software\Classes\${EXTENSION}" "BELMORA.tidigare"
    ${If} $1 == ""
      DeleteRegValue HKLM "Software\Classes\${EXTENSION}" ""
    ${Else}
      WriteRegStr HKLM "Software\Classes\${EXTENSION}" "" "$1"
    ${EndIf}
  ${EndIf}
  DeleteRegValue HKLM "Software\Classes\${EXTENSION}" "BELMORA.tidigare"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXTENSION}"
!macroend

!macro ForEachType MACRO
  !insertmacro ${MACRO} ".rvm" "BELMORA ventilkatalog"
  !insertmacro ${MACRO} ".rrm" "BELMORA rörkatalog värme och kyla"
  !insertmacro ${MACRO} ".wrm" "BELMORA rörkatalog tappvatten"
  !insertmacro ${MACRO} ".trm" "BELMORA radiatorkatalog"
  !insertmacro ${MACRO} ".lab" "BELMORA katalog över ljudabsorbenter"
!macroend
!macro UnregisterTypeWithDescription EXTENSION DESCRIPTION
  !insertmacro UnregisterType "${EXTENSION}"
!macroend

Section "BELMORA"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  !insertmacro ForEachType RegisterType
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\BELMORA.lnk" "$INSTDIR\belmora.exe" "" "$INSTDIR\belmora.exe" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\BELMORA manual.lnk" "$INSTDIR\Manualer\Belmora2.pdf"

  WriteRegStr HKLM "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\belmora.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !insertmacro RemoveFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when nothing else is left in it: the design programs' folder stays.
  RMDir "$INSTDIR"

  !insertmacro ForEachType UnregisterTypeWithDescription
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\${PRODUCT}\BELMORA.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\BELMORA manual.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${SETTINGS_KEY}"
SectionEnd
