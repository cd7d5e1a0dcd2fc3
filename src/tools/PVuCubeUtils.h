#pragma once
#include <QtCore/QString>

class TDCube;

// Cube utilities: SQL translation to Oracle, temporary files, time and size texts,
// the .cub file association, rights of cube types, cube files, variables and the
// standard look of the pivot grid.

// Position (1-based) of the first C at or after Start, or -1.
int PosCharFrom(QChar C, const QString& Text, int Start);
bool OracleSupportsCase(const QString& Version);
QString TranslateSQLToOracle(const QString& Text, const QString& Version);
QString UpperOutsideQuotes(const QString& Text);
// "<temp folder>Pivora-<user>-<kind>-<number>.tmp".
QString CubeTempFileName(const QString& Kind, const QString& User, int Number);
QString SecondsToHMS(int Seconds);
// The size text of the cube list: "", "< 1 KB" or "#,##0 KB".
QString CubeSizeText(qint64 Bytes);
void RegisterCubeFileType();
bool IsForeignSystem();
int GetCubeTypeRight(int CubeType);
bool HasUserRight(int Code, int Index);
qint64 GetFileSize(const QString& FileName);
void LoadCubeFile(TDCube* Cube, const QString& FileName);
void SaveCubeFile(TDCube* Cube, const QString& FileName, bool WithData);
// Loads the file into a hidden cube and removes its items; the file is not changed.
void StripCubeFile(const QString& FileName);
void RemoveAllItems(TDCube* Cube);
void SetupCubeGrid(TDCube* Cube, bool PrinterFonts);
int FindCubeDataField(TDCube* Cube, const QString& Name);
QString GetCubeFieldName(TDCube* Cube, int Position);
bool IsCubeVariable(const QString& Name);
bool IsUserCubeVariable(const QString& Name);
QString StripChars(const QString& Text, const QString& Chars);
QString StoredProcName(const QString& Name);
// 0 "_N", 1 "_V", 2 "_D", 3 "_S", 4 none.
int ParamKindBySuffix(const QString& Name);

// The same routines under the names the cube windows use.
inline bool IsCustomCubeVariable(const QString& Name) { return IsUserCubeVariable(Name); }
inline QString CubeProcName(const QString& Name) { return StoredProcName(Name); }
inline int CubeTypeSecurityCode(int CubeType) { return GetCubeTypeRight(CubeType); }
inline bool HasCubeTypeRight(int Code, int Index) { return HasUserRight(Code, Index); }
inline void SetCubeFonts(TDCube* Cube, bool PrinterFonts) { SetupCubeGrid(Cube, PrinterFonts); }
inline qint64 FileSizeOf(const QString& FileName) { return GetFileSize(FileName); }
inline QString AdaptSQLToOracle(const QString& Text, const QString& Version)
{
  return TranslateSQLToOracle(Text, Version);
}
