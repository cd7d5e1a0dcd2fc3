#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TCacheCobranca;

// The cash account of an entry with its bank account.
class TContaCaixa {
public:
  QString CODCXA;
  QString NUMBANCO;
  int NUMEROOFICIAL = 0;
  QString NUMAGENCIA;
  QString DIGAG;
  QString NROCONTA;
  QString DIGCONTA;
  QString CONVENIO;
  QString DIGCONVENIO;
  QString CODCEDENTE;
  QString CARTEIRA;
  int TIPOCOB = 0;
  int TIPOCARTEIRA = 0;
};

// One receivable entry of a movement to number.
class TLan {
public:
  int IdLan = 0;
  int CodColCXA = -1;
  QString CodCXA;
  int AlteracaoBloqueada = 0;
  QDate DataVencimento;
  QDate DataEmissao;
  double Valor = 0;
  QString CnabBanco;
  int CNABCarteira = 0;
  QString CnabNossoNumero;
  QString CONVENIO;
  QString DIGCONVENIO;
  int Especie = 0;
  int TamanhoNossoNumero = -1;
  QString CodigoBarra;
  QString IPTE;
  std::unique_ptr<TContaCaixa> ContaCaixa;

  // Fills the entry from its FLAN row and reads its document kind and cash account; with a
  // cache, what an earlier entry of the same movement read is not read again.
  void Carrega(TDataSet* Linha, TCacheCobranca* Cache = nullptr);
  // The collection number from Base (only when the entry has none).
  void CalculaNossoNumero(qint64 Base, TCacheCobranca* Cache = nullptr);
  // The bar code and the typeable line of the numbered entry.
  void MontaCodigoBarras(TCacheCobranca* Cache = nullptr);
};

// The remittance in use.
class TRemCob {
public:
  int IDREMCOB = 0;
  QString CONVENIO;
  QString CEDENTE;
  qint64 SEQNOSSONUMERO = 0;
  qint64 LimSupNossoNum = 0;
};

// What the remittance dialog is asked and answers.
class TParRemCob {
public:
  QString CodBanco;
  int IdRemCob = 0;
  qint64 NossoNumero = 0;
  bool NaoExibir = false;
};

// A remittance remembered for a cash account.
class TCxaRemcob {
public:
  QString CodCXA;
  int IdRemCob = 0;
};

// Gives the receivable entries of a movement their collection number, bar code and
// typeable line, taking the numbers from the sequence of a bank collection remittance.
class TExecutaCalculo {
public:
  TExecutaCalculo();
  ~TExecutaCalculo();
  TExecutaCalculo(const TExecutaCalculo&) = delete;
  TExecutaCalculo& operator=(const TExecutaCalculo&) = delete;

  int IdMov() const { return FIdMov; }
  // Stores the movement and loads its entries.
  void SetIdMov(int Value);
  // Numbers the loaded entries, all or none; the number of the first entry that already
  // had one, or an empty text.
  QString Calcula();

  const std::vector<std::unique_ptr<TLan>>& Lancamentos() const { return FLancamentos; }
  // Asks the user for the remittance of a bank.
  std::function<void(TParRemCob&)> OnInformaRemessa;

private:
  struct TEscolha;
  // The remittance of the entry: remembered for its cash account or asked.
  void EscolheRemessa(TLan& Lan, TEscolha& Escolha);
  // Reads the remittance (locked for the rest of the transaction where the backend locks).
  void CarregaRemessa(int IdRemCob, bool Trava);
  void ConfereRemessa(const TLan& Lan) const;
  void Grava(TLan& Lan, qint64 Digitado);

  int FIdMov = 0;
  std::vector<std::unique_ptr<TLan>> FLancamentos;
  std::vector<std::unique_ptr<TCxaRemcob>> FRemessasLembradas;
  std::unique_ptr<TRemCob> FRemessa;
  qint64 FNossoNumeroDigitado = 0;
  // what the movement's entries share: document kinds, cash accounts, bank layouts
  std::unique_ptr<TCacheCobranca> FCache;
};
