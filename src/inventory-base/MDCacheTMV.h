#pragma once
#include "MDCache.h"
#include "core/Currency.h"
#include <QtCore/QChar>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <array>
#include <memory>
#include <vector>

// One parameter of a movement type: a column of TTMV, TITMTMV or TTMVEXT with its value.
// Each subclass holds one kind of value and allows the conversions that kind has; the
// others raise "Erro de acesso. Não será possível conversão para o tipo: ...".
class TTMVItem : public TObject {
public:
  TTMVItem(const QString& Nome, int Tamanho, bool Nulo) : FNome(Nome), FTamanho(Tamanho), FNulo(Nulo) {}

  const QString& Nome() const { return FNome; }
  // The declared size of a text column, else 0.
  int Tamanho() const { return FTamanho; }
  // NULL in the row; for text columns, an empty text.
  bool Nulo() const { return FNulo; }

  virtual int GetAsInteger() const;
  virtual QString GetAsString() const;
  virtual Currency GetAsCurrency() const;
  virtual double GetAsFloat() const;
  virtual QChar GetAsChar() const;
  virtual bool GetAsBoolean() const;
  // Setters change the cached value only, never the database nor the null flag.
  virtual void SetAsInteger(int Value);
  virtual void SetAsString(const QString& Value);
  virtual void SetAsCurrency(Currency Value);
  virtual void SetAsFloat(double Value);
  virtual QVariant GetAsVariant() const;

  [[noreturn]] static void ErroAcesso(const char* Tipo);

private:
  QString FNome;
  int FTamanho;
  bool FNulo;
};

class TTMVItemInteiro : public TTMVItem {
public:
  TTMVItemInteiro(const QString& Nome, bool Nulo, int Valor) : TTMVItem(Nome, 0, Nulo), FValor(Valor) {}
  int GetAsInteger() const override { return FValor; }
  QString GetAsString() const override;
  bool GetAsBoolean() const override { return FValor != 0; }
  void SetAsInteger(int Value) override { FValor = Value; }
  QVariant GetAsVariant() const override;

private:
  int FValor;
};

class TTMVItemString : public TTMVItem {
public:
  TTMVItemString(const QString& Nome, int Tamanho, bool Nulo, const QString& Valor)
      : TTMVItem(Nome, Tamanho, Nulo), FValor(Valor)
  {}
  // 0 for an empty text; other text that is no number raises EConvertError.
  int GetAsInteger() const override;
  QString GetAsString() const override { return FValor; }
  // The first character; a blank for an empty text.
  QChar GetAsChar() const override { return FValor.isEmpty() ? QChar(u' ') : FValor.at(0); }
  void SetAsString(const QString& Value) override { FValor = Value; }
  QVariant GetAsVariant() const override;

private:
  QString FValor;
};

class TTMVItemCurrency : public TTMVItem {
public:
  TTMVItemCurrency(const QString& Nome, bool Nulo, Currency Valor) : TTMVItem(Nome, 0, Nulo), FValor(Valor) {}
  QString GetAsString() const override;
  Currency GetAsCurrency() const override { return FValor; }
  void SetAsString(const QString& Value) override;
  void SetAsCurrency(Currency Value) override { FValor = Value; }
  QVariant GetAsVariant() const override;

private:
  Currency FValor;
};

class TTMVItemFloat : public TTMVItem {
public:
  TTMVItemFloat(const QString& Nome, bool Nulo, double Valor) : TTMVItem(Nome, 0, Nulo), FValor(Valor) {}
  double GetAsFloat() const override { return FValor; }
  void SetAsFloat(double Value) override { FValor = Value; }
  QVariant GetAsVariant() const override;

private:
  double FValor;
};

// A tax of a movement type (TTRBTMV with the tax's fiscal kind).
class TTributoTMV : public TObject {
public:
  QString CodTrb;
  bool NivelMovimento = false;  // ITEMOUMOVIMENTO other than "I"
  Currency Aliquota;
  QString AcharAliquota;
  QString CodFrmBcTributo;
  QString CodRetencao;
  QString CodTrbBase;
  QString TipoRecolhimento;
  QString TipoTribFisc;
};

// A parameter name a caller asks for often. Each gets its own slot when made, and a type
// keeps the parameter it found for a slot, so that later questions skip the name lookup.
class TNomeCampoTMV {
public:
  explicit TNomeCampoTMV(const QString& Nome);
  const QString& Nome() const { return FNome; }
  int Slot() const { return FSlot; }

private:
  QString FNome;
  int FSlot;
};

// A movement type of a company: every column of its TITMTMV, TTMVEXT and TTMV rows as
// a typed item, its taxes and its series. Key: the type's code.
class TTMV : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  ~TTMV() override;

  void Inicializa() override;
  void Carrega() override;

  // The parameter of that column (letter case ignored); an unknown column raises
  // "Não foi encontrado o campo ... do Tipo de Movimento. ...".
  TTMVItem* Campo(const QString& Nome) const;
  // The parameter, nullptr when the type has no such column.
  TTMVItem* ProcuraCampo(const QString& Nome) const;
  // The same by a name with a slot.
  TTMVItem* Campo(const TNomeCampoTMV& Nome) const;
  TTMVItem* ProcuraCampo(const TNomeCampoTMV& Nome) const;
  // The same by a name in Latin-1, looked up without a copy of it.
  TTMVItem* Campo(const char* Nome) const;
  TTMVItem* ProcuraCampo(const char* Nome) const;
  // The parameters sorted by name.
  const std::vector<std::unique_ptr<TTMVItem>>& Itens() const { return FItens; }

  int NumTributosItem() const;
  int NumTributosMov() const;
  // Tax N (from 0) of its level in load order; nullptr past the end.
  TTributoTMV* GetTributoItem(int N) const;
  TTributoTMV* GetTributoMov(int N) const;
  // The first tax of the level whose code equals the given one exactly.
  TTributoTMV* FindTributoItem(const QString& CodTrb) const;
  TTributoTMV* FindTributoMov(const QString& CodTrb) const;
  const std::vector<std::unique_ptr<TTributoTMV>>& Tributos() const { return FTributos; }

  // The stored series when the type has it (letter case ignored), else empty.
  QString BuscaSerie(const QString& Serie) const;
  const QString& SeriePrincipal() const { return FSeriePrincipal; }
  const QList<QPair<QString, int>>& Series() const { return FSeries; }

  // The first three characters of the code ("1.1", "2.1", "3.2" ...).
  QString GetPrefixoCodigo() const { return Chave().left(3); }
  QString DescricaoPagRec() const;

  bool AfetaSaldo() const;
  bool AfetaCustoReposicao() const;
  bool RelacionaItensFaturamento() const;
  // "F" or "C" from the destination, else from the issuer, else "E".
  QChar GetTipoCfo() const;
  bool IntegraFabrix(bool Flag) const;
  bool ExigeCfo() const;
  // The column holds "E", "M", "G" or "O": the field takes part.
  bool CampoEditavel(const QString& Nome) const;
  bool EditaFormaPagamento() const;
  bool UsaVersao3() const;
  bool EditaItemGrade() const;
  bool UsaComplementoItem() const { return true; }
  bool UsaComplementoMov() const { return true; }
  bool UsaDadosOpcionais() const { return false; }
  bool ControlaLote() const;
  bool TemTributoRateio() const;
  bool TemTributo1Rateio() const;
  bool PrimeiraParcelaAntecipada() const;
  bool PrimeiraParcelaSomada() const;

  // Steps of the load.
  void CarregaCampos();
  void CarregaTributos();
  void CarregaSeries();

private:
  void CarregaTabela(const QString& SQL, const QStringList& Ignorar, const QList<QPair<QString, QString>>& Renomear,
                     bool AceitaMemo);
  // The same steps reading the rows by column position, without a dataset; false, with
  // nothing loaded, where a value needs its field's conversion (the step then reads it
  // through the fields).
  bool CarregaTabelaDireta(const QString& SQL, const QStringList& Ignorar,
                           const QList<QPair<QString, QString>>& Renomear, bool AceitaMemo);
  bool CarregaTributosDireto();
  bool CarregaSeriesDireto();

  std::vector<std::unique_ptr<TTMVItem>> FItens;
  // The place of the first item of each name, by its name in capitals, once the columns are
  // loaded (shared by the types whose items have the same names).
  QHash<QString, int> FIndice;
  // the item at a name in capitals, once indexed (nullptr: none)
  TTMVItem* PorNomeDobrado(const QString& Dobrado) const;
  bool FIndexado = false;
  // the parameter found for each slot so far (nullptr: not asked yet, or absent)
  mutable std::vector<TTMVItem*> FPorSlot;
  // once indexed, the items a text without storage of its own (a literal) found, by its
  // address, with the text it had
  mutable QHash<const QChar*, std::pair<QString, TTMVItem*>> FPorTexto;
  // once indexed, the item a text with storage of its own found last, by the text's address in
  // a few places: taken again only while the item's name is that text, letter for letter
  struct TVistoGuardado {
    const QChar* Texto = nullptr;
    TTMVItem* Item = nullptr;
  };
  mutable std::array<TVistoGuardado, 32> FPorGuardado{};
  std::vector<std::unique_ptr<TTributoTMV>> FTributos;
  QList<QPair<QString, int>> FSeries;
  QString FSeriePrincipal;
};

// The movement types loaded so far, per company.
class TCacheTMV : public TCacheList {
public:
  explicit TCacheTMV(const QString& Contexto);
  TCacheTMV(TCacheItemClass ItemClass, const QString& Contexto) : TCacheList(std::move(ItemClass), Contexto) {}
  // The type of the list's company; nullptr for an empty or unknown code.
  TTMV* GetTMV(const QString& CodTmv) { return static_cast<TTMV*>(GetItem(CodTmv)); }
};

// The program's movement-type cache, following the session's company.
TCacheTMV* CacheTMV();

// A field of the type's rules as a number (text rules read as their number), 0 when empty or
// absent; as trimmed text, empty when empty or absent.
int InteiroTmv(const TTMV* T, const char* Nome);
QString TextoTmv(const TTMV* T, const char* Nome);
