#pragma once
#include "MDCache.h"
#include "core/Currency.h"
#include <memory>

// Per-company caches of the operation natures (by IDNAT) and of the branches (by
// CODFILIAL), emptied at every company change with the module's other caches.

// One extra tribute rate of a nature.
class TTrbNatureza : public TObject {
public:
  QString CODTRB;
  Currency ALIQTRB;
};

class TCacheNaturezaItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;

  void Carrega() override;
  void Inicializa() override;

  TTrbNatureza* GetTributo(int Index) const;
  // The rate of the first tribute with exactly that code; 0 when the nature lists none.
  Currency GetAliquotaTributo(const QString& CodTrb) const;

  std::unique_ptr<TItensList> Tributos;
  QString CodNat;
  int IdPrd = 0;
  QString OrigemDestino;
  int NatReversa = 0;
  QString BaseICMSComIPI;
  QString TipoMovimento;
  QString TipoFechamento;
  QString TipoIPI;
  QString TipoNatICMS;
  int ControlaFechamento = 0;
  int FechamentoST = 0;
  int Fiscal = 0;
  Currency AliqSubst;
  Currency FatorICMS;
  Currency FatorSubst;
  Currency AliqICMS;
  QString LancaIPIEMOutrosOuIsentos;
  QString INTEGRACAO;
  QString Nome;
  int CODFILIAL = 0;  // 0 for a global nature
  int ID_EXERCICIO = 0;
  int CODEVENTOQXTABRO = 0;
  int IDNAT = 0;
  QString COLOCARREDUCAOEM;
  QString DISPLEGAL;
  int USAALIQUOTADAPI = 0;
  int ICMSSEMDESCONTO = 0;
  int PRAZORETORNO = 0;
  int IPISEMDESCONTO = 0;
  int ICMSINDEXADO = 0;
  int ICMSDOBRO = 0;
  int ICMSMETADE = 0;
  int LANCAREDPRODISENTOOUOUTROS = 0;
  int ICMSDENTRO = 0;
  int AFETABASEIPI = 0;
  int REDNAFETACAMPOS = 0;
  int CODLOTERATIUM = 0;
  int TIPOICMSNCONTABIL = 0;
  int ICMSSTANTECIPADO = 0;
  Currency FATORREDST;
  int AFETABASEICMS = 0;
  int ALIQUOTAFIXADIFERENCIAL = 0;
  int SOMAICMSDENTROVLRCONT = 0;

private:
  void CarregaNatureza();
  void CarregaTributos();
};

class TCacheNatureza : public TCacheList {
public:
  using TCacheList::TCacheList;
};

class TCacheFilialItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override;

  QString ESTADO, NOMEFANTASIA, NOME, CGC, INSCRICAOESTADUAL;
};

class TCacheFilial : public TCacheList {
public:
  using TCacheList::TCacheList;
};

TCacheNatureza* CacheNatureza();
// The nature of the current company, loaded on first request; nullptr when it does not
// exist. A database error reaches the caller and nothing is kept.
TCacheNaturezaItem* GetCacheNaturezaItem(TCacheNatureza* Cache, int IdNat);
// The first loaded nature with exactly that code, branch (0 for global) and fiscal year;
// never reads the database.
TCacheNaturezaItem* LocalizaNaturezaCache(TCacheNatureza* Cache, const QString& CodNat, int CodFilial, int IdExercicio);

TCacheFilial* CacheFilial();
TCacheFilialItem* GetCacheFilialItem(TCacheFilial* Cache, int CodFilial);
