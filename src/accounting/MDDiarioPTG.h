#pragma once
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QString>

class TDataSet;

// The journal of an accounting posting and its sequences (Portuguese installations; in
// any other country its parameters stay empty).
class TDiarioPTG {
public:
  TDiarioPTG();
  virtual ~TDiarioPTG() = default;

  void Carrega(int CodColigada, const QString& CodUsuario);
  // The journal of an event: the event's own, the movement type's or the cash account's.
  void ObtemDiario(int CodColigada, int CodEvento, QString& CodDiario, int CodColCxa, const QString& Codigo);
  // The next sequence of the journal's numbering period: radical followed by the number.
  void GeraSequencial(int CodColigada, const QString& CodDiario, QString& Sequencial, int IdProcesso,
                      const QString& NomeProcesso, const QString& CodSistema, int CodFilial, const QDate& Data);
  int ProximoNumero(const QString& Contador);
  // The number padded with "0" to the sequence length; a longer number is refused.
  void FormataSequencial(int Numero, QString& Texto);

  int CodColigada() const { return FCodColigada; }
  bool NumeracaoPorFilial() const { return FPorFilial; }
  bool PeriodosFechados() const { return FPeriodosFechados; }
  int TamanhoSequencial() const { return FTamanho; }

protected:
  int FCodColigada = 0;
  QString FCodUsuario;
  bool FPorFilial = false;
  bool FPeriodosFechados = false;
  int FTamanho = 0;
};

// The log of generated sequences: one line per sequence, appended to LOGDIARIOPTG.TXT.
class TLogDiario {
public:
  TLogDiario();
  ~TLogDiario();
  void Escreve(const QString& Texto);
  // The file: in the installation's "PlenorbQX" folder when it exists, else the program's.
  static QString NomeArquivo();

private:
  QFile FArquivo;
};

// Journal of a movement's posting (the header's own when it has both).
void ObtemDiarioMovimento(TDataSet* Movimento, QString& CodDiario, QString& SeqDiario);
void VerificaDiarioGerado(int IdMov, const QString& CodDiario, const QString& SeqDiario);
void GravaDiarioMovimento(int CodColigada, int IdMov, const QString& CodDiario, const QString& SeqDiario);
void GeraSequencialEstorno(int CodColigada, const QString& CodDiario, int CodFilial, QString& SeqDiario, int IdMov,
                           const QDate& Data);
void ObtemDiarioEventoMov(int CodColigada, int CodEvento, const QString& CodTmv, QString& CodDiario, int IdMov);
