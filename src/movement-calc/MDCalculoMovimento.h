#pragma once
#include "core/Currency.h"
#include "core/StringList.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

// Fills every derived value of one movement held in its caller's datasets, in a fixed
// order: item prices and totals, gross value, header values, their apportionment, item and
// movement taxes, subtotal, service, conditional and net values, weights and asset value.

class TDataSet;
class TField;
class TQXSQuery;
class TTMV;

class TCalculoMovimento : public TObject {
public:
  TCalculoMovimento();
  ~TCalculoMovimento() override;

  // Fiscal may be null.
  void AtribuiDataSets(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* TributosMovimento, TDataSet* TributosItem,
                       TDataSet* ComplementoMovimento, TDataSet* ComplementoItem, TDataSet* Pagamentos,
                       TDataSet* ResumoTributos, TDataSet* RatCCuMovimento, TDataSet* RatCCuItem,
                       TDataSet* RatDepMovimento, TDataSet* RatDepItem, TDataSet* Fiscal);
  void LimpaDataSets();
  bool Atribuido() const { return FAtribuido; }

  // Runs the whole calculation; a failure raises and gives the datasets back as they were.
  bool Calcula(TTMV* TipoMov, bool RecalculaPrecos);
  // The header's gross and net weights from the product weights, without unit conversion.
  void CalculaPesos();

  // When set, items read with a column NULL that the run sets to one value are written
  // together: it writes Valor to the column of the items NSeqItens where it still holds NULL
  // and answers the rows written. Unset, each item is posted alone.
  std::function<int(const char* Coluna, Currency Valor, const QList<int>& NSeqItens)> GravaItensJuntos;
  // When set, movement tax rows read without base and value are written together: it writes
  // each row's values (column, value) where the row still holds none of those columns and
  // answers the rows written. Unset, each row is posted alone.
  struct TTributoCalculado {
    QString CodTrb;
    QList<QPair<QString, QVariant>> Valores;
  };
  std::function<int(const QList<TTributoCalculado>& Tributos)> GravaTributosJuntos;

private:
  struct TEstadoDataSet;
  struct TCopiaDataSet;

  void Executa();
  void CalculaItens();
  void CalculaPrecoFormula();
  void CalculaTotalItem();
  void AjustaTotalEPrecoItem();
  void CalculaValorBruto(const QString& CodFormula);
  void CalculaValoresCabecalho();
  void CalculaValorOuPercentual(const char* Valor, const char* Percentual, const char* Tipo);
  void RateiaValores();
  void CalculaValorServicoNFe();
  // The items' service value set to zero through GravaItensJuntos; false when it does not apply.
  bool ZeraValorServicoJunto(TField* Campo);
  // The movement taxes, their rows written through GravaTributosJuntos when it applies.
  void CalculaTributosMovimentoJuntos();
  void CalculaValoresCondicionaisItens();
  void CalculaValorBem();
  // Reads the product's weights; false when the product has no row.
  bool LePesos(int IdPrd, Currency& Bruto, Currency& Liquido, QString& Unidade);

  Currency CF(const QString& Codigo, int Decimais);
  int ParametroInteiro(const char* Campo) const;
  QString ParametroTexto(const char* Campo) const;
  bool Ligado(const char* Campo) const { return ParametroInteiro(Campo) != 0; }
  int NumDecValores() const;

  // The type's item parameters, read once per item pass.
  struct TParametrosItem {
    int IgnoraFormulaPreco = 0, BuscarPrecoEm = 0, EditaPrecoTotal = 0, AlteraPrecoUnit = 0;
    int UsaValorOpFrm1 = 0, UsaValorOpFrm2 = 0;
    bool PrecoEditavel = true, UsaDescIt = false, UsaDespIt = false;
    QString CodValorOpFrm1, CodValorOpFrm2, CodValorOrcamento;
  } FItem;

  bool FAtribuido = false;
  TTMV* FTipoMov = nullptr;
  bool FRecalculaPrecos = false;
  TDataSet* FCabecalho = nullptr;
  TDataSet* FItens = nullptr;
  TDataSet* FTributosMovimento = nullptr;
  TDataSet* FTributosItem = nullptr;
  TDataSet* FComplementoMovimento = nullptr;
  TDataSet* FComplementoItem = nullptr;
  TDataSet* FPagamentos = nullptr;
  TDataSet* FResumoTributos = nullptr;
  TDataSet* FRatCCuMovimento = nullptr;
  TDataSet* FRatCCuItem = nullptr;
  TDataSet* FRatDepMovimento = nullptr;
  TDataSet* FRatDepItem = nullptr;
  TDataSet* FFiscal = nullptr;
  std::unique_ptr<TQXSQuery> FPesos;
};
