/* Resource and control identifiers: the one list of them, read by the resource script, the
   program's code (through ui/main_dialog.h), the end-to-end driver and harness. Macros, as the
   resource compiler needs them. */
#ifndef TALVERO_RESOURCE_IDS_H
#define TALVERO_RESOURCE_IDS_H

#define IDD_MAIN 101
#define IDR_MAINMENU 102
#define IDB_LOGO 103
#define IDI_APPICON 104

#define IDC_PLAYLIST 1001
#define IDC_STATUS 1003
#define IDC_RANDOM 1004
#define IDC_AUTOPLAY 1007
#define IDC_LOOP 1009
#define IDC_VOLUMEUP 1014
#define IDC_VOLUMEDOWN 1015
#define IDC_STATIC -1

#define ID_PLAY 40002
#define ID_OPENFILE 40003
#define ID_OPENLIST 40004
#define ID_QUIT 40005
#define ID_ADDFILE 40007
#define ID_ADDPATH 40008
#define ID_STOP 40009
#define ID_REMOVEFILE 40011
#define ID_REMOVELIST 40012

#endif
