#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <vector>

// One key column of a history row.
class TCampo {
public:
  TCampo(const QString& Nome, const QVariant& Valor) : Nome(Nome), Valor(Valor) {}
  QString Nome;
  QVariant Valor;
};

// The free history text of a contract, a contract item, a movement or a movement item, kept
// in a history table of its own in a short or a long column.
class THistorico {
public:
  virtual ~THistorico();

  QString TabelaDona;
  QString TabelaHistorico;
  QString Texto;
  std::vector<TCampo> Chaves;

  virtual bool UsaHistoricoLongo() const = 0;
  QString ColunaHistorico() const;
  // The text as the column keeps it: the short column holds at most 255 characters.
  QString GetTexto() const;
  // The stored text (empty without a row), read afresh.
  QString Le() const;
  // Writes the text: the row updated, deleted for a blank text or inserted; a failed write
  // raises the database's message.
  bool Grava();
  // Takes the other's text (appended to this one's when Acrescenta) and writes it.
  bool CopiaDe(const THistorico& Outro, bool Acrescenta);

protected:
  THistorico() = default;
  void Inicializa(const QString& Dona, const QString& Tabela, std::vector<TCampo> ChavesRow);

private:
  // The key condition, its parameters numbered from Primeiro.
  QString Condicao(int Primeiro = 1) const;
  QVariantList ValoresChave() const;
};

class THistoricoContrato : public THistorico {
public:
  THistoricoContrato(int CodColigada, int IdCnt);
  bool UsaHistoricoLongo() const override;

protected:
  THistoricoContrato() = default;
  int FCodColigada = 0;
};

class THistoricoItemContrato : public THistoricoContrato {
public:
  THistoricoItemContrato(int CodColigada, int NSeqItmCnt, int IdCnt);
};

class THistoricoMovimento : public THistorico {
public:
  THistoricoMovimento(int CodColigada, int IdMov);
  // Long when the type of the movement (of its company) keeps TIPOHISTORICO 1.
  bool UsaHistoricoLongo() const override;

protected:
  THistoricoMovimento() = default;
  int FCodColigada = 0;
  int FIdMov = 0;
};

class THistoricoItemMovimento : public THistoricoMovimento {
public:
  THistoricoItemMovimento(int CodColigada, int NSeqItmMov, int IdMov);
};
